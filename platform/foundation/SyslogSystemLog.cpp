#include "platform/foundation/SyslogSystemLog.h"

#include <syslog.h>
#include <unistd.h>

#include <cerrno>

namespace gp {

void SyslogSystemLog::write(std::string line) {
  // Lines carry paths, titles and other outside text: never a format string.
  ::syslog(LOG_NOTICE, "%s", line.c_str());
  if (!toStderr_) return;
  // One write per line, so lines from several threads do not interleave.
  line += '\n';
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace gp
