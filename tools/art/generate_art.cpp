// Paints the game's artwork: the sprite sheet with its alpha picture and contact sheet into the
// data folder, the pictures that go into the resource package into a folder of their own, and
// the desktop icons (hicolor theme: PNG from 16 to 512 pixels and a scalable SVG) named ICON_NAME
// into ICON_DIR.
//
//   tx_generate_art DATA_DIR PACKAGE_INPUT_DIR DISPLAY_FONT SANS_FONT ICON_DIR ICON_NAME

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/art/art_canvas.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/image_files.h"
#include "tools/art/paint_icon.h"
#include "tools/art/paint_package.h"
#include "tools/art/paint_sheet.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: %s DATA_DIR PACKAGE_INPUT_DIR DISPLAY_FONT SANS_FONT ICON_DIR ICON_NAME\n",
                 argv[0]);
    return 2;
  }
  const std::string data = argv[1], packageInputs = argv[2], icons = argv[5], iconName = argv[6];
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

    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
      const std::string folder =
          icons + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      std::filesystem::create_directories(folder);
      art::writeFile(folder + "/" + iconName + ".png", art::encodePng(art::paintIcon(size)));
    }
    std::filesystem::create_directories(icons + "/hicolor/scalable/apps");
    art::writeIconSvg(icons + "/hicolor/scalable/apps/" + iconName + ".svg", 512);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tx_generate_art: %s\n", e.what());
    status = 1;
  }
  art::releaseFaces();
  return status;
}
