/*
 * Walks the arguments once and stops at the first error; an empty list gives a CommandLine with no
 * hot key.
 */
#include "app/program/CommandLine.h"

#include <cerrno>

namespace gp {

Expected<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string word;
    if (arg == "--hotkey") {
      if (i + 1 >= args.size()) return makeError("--hotkey needs an action: show-list or next", EINVAL);
      word = args[++i];
    } else if (arg.starts_with("--hotkey=")) {
      // 9 is the length of `--hotkey=`, so `--hotkey=next` leaves `next`; the separate form takes
      // the following argument instead.
      word = arg.substr(9);
    } else {
      return makeError("unknown argument: " + arg, EINVAL);
    }
    if (out.hotKey) return makeError("--hotkey given twice", EINVAL);
    out.hotKey = hotKeyActionFromWord(word);
    if (!out.hotKey) return makeError("no hot-key action " + word + " (show-list or next)", EINVAL);
  }
  return out;
}

}  // namespace gp
