/*
 * Builds an AppleScript for Terminal as a table of indent levels and texts, which joinLines()
 * turns into one string. The script walks the tabs of each window, compares their tty with the
 * device path, and at the first match selects the tab, puts its window in front and returns, so no
 * later tab is looked at.
 */
#include "app/attention/TerminalJumpScript.h"

#include <utility>
#include <vector>

namespace gp {

namespace {

using Line = std::pair<int, std::string>;  // indent level, text

// The line feed goes in before a line, and only once there is some output, so the result doesn't
// end in one. A level becomes four blanks: level 3 starts its text at column 12.
std::string joinLines(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& [level, text] : lines) {
    if (!out.empty()) out += '\n';
    out.append(static_cast<std::size_t>(level) * 4, ' ');
    out += text;
  }
  return out;
}

}  // namespace

std::string terminalJumpScript(std::string_view devicePath) {
  // The path goes between the quotes unescaped, so a quote inside it would end the script's string
  // early. TerminalTabJump::jump() calls isPlainTerminalName() on the name for this reason.
  const std::string quoted = "\"" + std::string(devicePath) + "\"";
  return joinLines({{0, "tell application \"Terminal\""},
                    {1, "repeat with w in windows"},
                    {2, "repeat with t in tabs of w"},
                    {3, "if tty of t is " + quoted + " then"},
                    {4, "set selected of t to true"},
                    {4, "set index of w to 1"},
                    {4, "activate"},
                    {4, "return"},
                    {3, "end if"},
                    {2, "end repeat"},
                    {1, "end repeat"},
                    {0, "end tell"}});
}

}  // namespace gp
