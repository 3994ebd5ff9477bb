#pragma once

#include <cairo.h>

#include "tools/art/image_files.h"

namespace art {

// The sheet over a checkerboard with every catalogued rectangle outlined and named, for review.
Image makeContactSheet(cairo_surface_t* sheetSurface);

}  // namespace art
