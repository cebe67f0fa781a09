#pragma once
// Telling which window of a terminal process shows one terminal when only
// the titles can say (xfce4-terminal, foot's server and others that keep
// many windows in one process and answer on no service): the terminal is
// asked, by the escape sequences any program on it could write, to keep its
// title on its title stack, show a mark for a moment, and then take its own
// title back. The user's title is never read or rewritten by us; only the
// terminal's stack holds it meanwhile.
#include <optional>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class TerminalTitleMarker {
 public:
  virtual ~TerminalTitleMarker() = default;
  // Keeps the terminal's title and shows `mark` instead (one line, no
  // control characters). `device` is a terminal's path ("/dev/pts/3").
  virtual Expected<void> show(const std::string& device, const std::string& mark) = 0;
  // Takes the kept title back.
  virtual void restore(const std::string& device) = 0;
};

// Writes the sequences to the device itself: a character device that
// belongs to this user, opened without becoming our controlling terminal
// and without blocking (a terminal that does not read drops the mark).
class DeviceTitleMarker final : public TerminalTitleMarker {
 public:
  Expected<void> show(const std::string& device, const std::string& mark) override;
  void restore(const std::string& device) override;
};

namespace titlemark {
// What is written: push the title (XTPUSHTITLE), set it (OSC 2); and pop it
// (XTPOPTITLE). None for a mark that holds control characters.
std::optional<std::string> showSequence(const std::string& mark);
std::string restoreSequence();
}  // namespace titlemark

}  // namespace gp
