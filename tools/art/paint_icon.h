#pragma once

#include <string>

#include "tools/art/image_files.h"

// The game's icon for the desktop's menus and task bar: four blocks of the glossy set on a
// small board in the game's warm yellow frame.
namespace art {

// The icon as a square picture of `size` pixels, drawn at that size (not scaled down), so the
// outlines stay one or two pixels wide at every size.
Image paintIcon(int size);

// The same drawing as a scalable SVG file of `size` x `size` pixels.
void writeIconSvg(const std::string& path, int size);

}  // namespace art
