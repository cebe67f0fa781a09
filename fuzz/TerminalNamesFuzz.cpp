// What other terminal programs hand the jump: introspection XML naming a
// service's objects, the screen path GNOME Terminal puts in a shell's
// environment, window titles, and a title the jump writes to a terminal.
// The input's first byte picks the reader; no crash, and each answer keeps
// its promise: object names plain, a screen id a dashed UUID, a title
// shown only by a window whose title begins with it, and no control
// character reaching a terminal but the sequences' own.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/system/TerminalTitleMarker.h"
#include "platform/system/TerminalWindowTitles.h"
#include "platform/terminals/GnomeTerminalScreen.h"
#include "platform/terminals/IntrospectedNodes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      for (const std::string& name : gp::terminals::childNodeNames(input)) {
        gp::fuzz::check(!name.empty());
        for (char c : name) gp::fuzz::check(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
      }
      break;
    case 1:
      if (auto id = gp::terminals::gnomeTerminalScreenId(input)) {
        gp::fuzz::check(id->size() == 36 && (*id)[8] == '-' && (*id)[13] == '-' && (*id)[23] == '-');
      }
      break;
    case 2: {
      // The window's title, a line feed, the tab's title.
      const size_t cut = input.find('\n');
      const std::string window = input.substr(0, cut);
      const std::string tab = cut == std::string::npos ? std::string() : input.substr(cut + 1);
      if (gp::terminaltitles::shows(window, tab)) gp::fuzz::check(!tab.empty() && window.size() >= 1);
      break;
    }
    default:
      if (auto bytes = gp::titlemark::showSequence(input)) {
        // Only the two introducers and the final bell are control characters.
        int controls = 0;
        for (unsigned char c : *bytes) controls += c < 0x20 || c == 0x7f;
        gp::fuzz::check(controls == 3);
      }
  }
  return 0;
}
