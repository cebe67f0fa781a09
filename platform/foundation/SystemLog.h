#pragma once
// Diagnostics that are always on. Each line starts with its area ("GP jump:",
// "GP recent:", "GP-DBG"), so one subsystem's lines can be picked out.
//
// Lines carry outside text (window titles, folder and terminal names), so
// every line is made printable before it is written: a name cannot end the
// line early, forge a line of its own, move a terminal's cursor or carry
// bytes a log reader would choke on.
#include <string>
#include <string_view>

namespace gp {

class SystemLog {
 public:
  virtual ~SystemLog() = default;

  // Writes "<area> <text>", or the text alone when the area is empty.
  void log(std::string_view area, std::string_view text) { write(printable(compose(area, text))); }

  // A line that already carries its area.
  void log(std::string_view line) { write(printable(line)); }

  static std::string compose(std::string_view area, std::string_view text);

  // One line that shows what it holds: a backslash becomes "\\", line feed,
  // carriage return and tab "\n", "\r", "\t", every other control character
  // (C0, DEL) "\xHH" and C1 controls and the Unicode line and paragraph
  // separators "\u0085"; each invalid UTF-8 sequence becomes U+FFFD (as
  // text::repairUtf8). Printable text passes unchanged.
  static std::string printable(std::string_view line);

 protected:
  // `line` is printable (see above).
  virtual void write(std::string line) = 0;
};

}  // namespace gp
