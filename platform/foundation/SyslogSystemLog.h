#pragma once
// The system log of this machine. One connection to the syslog socket is
// made when the log is created and kept; each line goes there and, unless
// asked not to, to standard error as well. Without a syslog socket every line
// goes to standard error alone, and no line tries to connect: after a failed
// connection (none at the start, or the log daemon went away) the next try
// comes a minute later at the earliest. Safe from any thread.
#include <chrono>
#include <mutex>
#include <string>

#include "platform/foundation/SystemLog.h"

namespace gp {

class SyslogSystemLog final : public SystemLog {
 public:
  struct Options {
    bool alsoStandardError = true;
    std::string socketPath = "/dev/log";
    std::string ident = "glimmerpod";
    int errorFd = 2;  // standard error
    std::chrono::steady_clock::duration retryAfter = std::chrono::minutes(1);
  };

  SyslogSystemLog() : SyslogSystemLog(Options{}) {}
  explicit SyslogSystemLog(bool alsoStandardError) : SyslogSystemLog(Options{alsoStandardError}) {}
  explicit SyslogSystemLog(Options options);
  ~SyslogSystemLog() override;
  SyslogSystemLog(const SyslogSystemLog&) = delete;
  SyslogSystemLog& operator=(const SyslogSystemLog&) = delete;

  bool connected() const;

 protected:
  void write(std::string line) override;

 private:
  bool connect();  // under the lock
  bool send(const std::string& record);  // under the lock
  void toStandardError(std::string line) const;

  Options options_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  std::chrono::steady_clock::time_point lastTry_{};
};

}  // namespace gp
