#pragma once
// The system log of this machine: each line goes to syslog and, unless asked
// not to, to standard error.
#include "platform/foundation/SystemLog.h"

namespace gp {

class SyslogSystemLog final : public SystemLog {
 public:
  explicit SyslogSystemLog(bool alsoStandardError = true) : toStderr_(alsoStandardError) {}

 protected:
  void write(std::string line) override;

 private:
  bool toStderr_;
};

}  // namespace gp
