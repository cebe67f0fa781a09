// Writes the application's icon as icon theme files: a PNG drawn at each
// size the theme lists and the scalable SVG, laid out as in a hicolor tree.
// The bundle carries them and the installer copies them into the user's
// icon theme.
//
//   app-icon-files <hicolor folder>
#include <cstdio>
#include <string>

#include "app/widgets/AppIcon.h"
#include "app/widgets/AppIconSvg.h"
#include "platform/foundation/Files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: app-icon-files <hicolor folder>\n");
    return 2;
  }
  const std::string theme = argv[1];
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    const std::string folder = theme + "/" + n + "x" + n + "/apps";
    auto made = gp::files::makeDirs(folder);
    // Drawn at its own size: lines and lights fall on whole pixels as they
    // can, rather than a large picture shrunk.
    auto written = made ? gp::appIconImage(size, 1)->writePng(folder + "/glimmerpod.png") : made;
    if (!written) {
      std::fprintf(stderr, "app-icon-files: %s\n", written.error().message.c_str());
      return 1;
    }
  }
  const std::string scalable = theme + "/scalable/apps";
  auto made = gp::files::makeDirs(scalable);
  auto written = made ? gp::files::writeAtomic(scalable + "/glimmerpod.svg", gp::appIconSvg()) : made;
  if (!written) {
    std::fprintf(stderr, "app-icon-files: %s\n", written.error().message.c_str());
    return 1;
  }
  return 0;
}
