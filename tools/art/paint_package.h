#pragma once

#include "tools/art/image_files.h"

// The pictures that travel in the resource package.
namespace art {

// The maker's logo on black; its used part is 717 x 100.
Image paintMakerLogo();
// The loading picture (513 x 252) with the progress bar artwork at (48, 262)-(554, 302).
Image paintLoadingPicture();
// The 1024 x 768 exit screen with its Exit and web-page buttons.
Image paintExitScreen();

}  // namespace art
