#pragma once
// The jump code's script that selects a terminal's tab by its device, as the
// desktop's script runner receives it.
#include <string>

namespace gp::x11test {

inline std::string tabJumpScript(const std::string& tty) {
  return "tell application \"Terminal\"\n    repeat with w in windows\n        repeat with t in tabs of w\n"
         "            if tty of t is \"/dev/" + tty + "\" then\n                set selected of t to true\n"
         "                set index of w to 1\n                activate\n                return\n"
         "            end if\n        end repeat\n    end repeat\nend tell";
}

}  // namespace gp::x11test
