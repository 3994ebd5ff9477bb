#include "media/input/software_cursor.h"

// Drawn once pictures exist.
void drawSoftwareCursor() {}
void deleteSoftwareCursor() {}
