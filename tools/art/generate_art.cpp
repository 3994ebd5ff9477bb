// Paints the game's artwork: the sprite sheet with its alpha picture and contact sheet into the
// data folder, and the pictures that go into the resource package into a folder of their own.
//
//   tx_generate_art DATA_DIR PACKAGE_INPUT_DIR DISPLAY_FONT SANS_FONT

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "tools/art/art_canvas.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/image_files.h"
#include "tools/art/paint_package.h"
#include "tools/art/paint_sheet.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s DATA_DIR PACKAGE_INPUT_DIR DISPLAY_FONT SANS_FONT\n", argv[0]);
    return 2;
  }
  const std::string data = argv[1], packageInputs = argv[2];
  int status = 0;
  try {
    art::loadFaces(argv[3], argv[4]);
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owner(
        art::paintSheet(), cairo_surface_destroy);
    cairo_surface_t* sheet = owner.get();
    const art::Image image = art::imageFromSurface(sheet);
    art::writeFile(data + "/Sprites.tga", art::encodeTga(image, false));
    art::writeFile(data + "/SpritesALPHA.jpg", art::encodeJpeg(image, 1, 98));
    art::writeFile(data + "/sprites_contact_sheet.png",
                   art::encodePng(art::makeContactSheet(sheet)));

    art::writeFile(packageInputs + "/logo.jpg", art::encodeJpeg(art::paintMakerLogo(), 3, 92));
    art::writeFile(packageInputs + "/load.tga", art::encodeTga(art::paintLoadingPicture(), true));
    art::writeFile(packageInputs + "/txsplash.tga", art::encodeTga(art::paintExitScreen(), false));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tx_generate_art: %s\n", e.what());
    status = 1;
  }
  art::releaseFaces();
  return status;
}
