#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The one FreeType library instance every text object shares. Made on first use and kept for
// the rest of the run. Null if FreeType cannot start.
FT_Library sharedFreeTypeLibrary();
