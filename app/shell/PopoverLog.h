#pragma once
// The popover's placement log, "popover-debug.log" in the data folder: one
// line per placement step ("MM-dd HH:mm:ss.SSS" local time, a blank, the
// text), always on, started afresh once it grows past 256 KiB. Nothing
// reads it; it is there for a person asking why the popover opened where it
// did. Every error is ignored: the log never stops the popover.
//
// Each line is appended with one write to a file opened without following
// links, and only to a regular file of the user's own; a data folder that is
// a link is not written into. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Calendar.h"

namespace gp {

class WallClock;

class PopoverLog {
 public:
  static constexpr const char* kFileName = "popover-debug.log";
  static constexpr std::uint64_t kRotateBytes = 262144;

  // An empty data folder logs nothing (pictures and tools).
  PopoverLog(std::string dataDir, const WallClock& wall, Calendar calendar = Calendar());

  void log(std::string_view text) const;
  std::string path() const;
  // The time stamp of a line written at t.
  std::string stamp(double t) const;

 private:
  std::string dataDir_;
  const WallClock& wall_;
  Calendar calendar_;
};

}  // namespace gp
