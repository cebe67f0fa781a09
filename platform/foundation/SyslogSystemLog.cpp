#include "platform/foundation/SyslogSystemLog.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gp {
namespace {

// Long lines are cut so a record always fits one datagram.
constexpr std::size_t kMaxRecord = 8192;

// At most `max` bytes of `line`, never ending inside a UTF-8 character.
std::size_t cutPoint(const std::string& line, std::size_t max) {
  if (line.size() <= max) return line.size();
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

SyslogSystemLog::SyslogSystemLog(Options options) : options_(std::move(options)) {
  std::lock_guard lock(mutex_);
  connect();
}

SyslogSystemLog::~SyslogSystemLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool SyslogSystemLog::connected() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0;
}

bool SyslogSystemLog::connect() {
  lastTry_ = std::chrono::steady_clock::now();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (options_.socketPath.empty() || options_.socketPath.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, options_.socketPath.data(), options_.socketPath.size());
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool SyslogSystemLog::send(const std::string& record) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (fd_ < 0) return false;
    ssize_t n;
    do {
      n = ::send(fd_, record.data(), record.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return true;
    // A full queue drops the line rather than holding up the caller.
    if (errno == EAGAIN || errno == ENOBUFS) return true;
    // The daemon went away (or was restarted under the same name): one new
    // connection for this line, then standard error until the next try.
    if (attempt == 0 && !connect()) return false;
  }
  return false;
}

void SyslogSystemLog::write(std::string line) {
  bool logged = false;
  {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 && std::chrono::steady_clock::now() - lastTry_ >= options_.retryAfter) connect();
    if (fd_ >= 0) {
      // The record as the C library writes it: priority, time, name and pid.
      // The line is printable already (SystemLog::log made it so).
      char stamp[32] = "";
      const time_t now = ::time(nullptr);
      struct tm local {};
      if (::localtime_r(&now, &local)) ::strftime(stamp, sizeof stamp, "%b %e %T", &local);
      std::string record;
      record.reserve(64 + options_.ident.size() + std::min(line.size(), kMaxRecord));
      record.append("<").append(std::to_string(LOG_USER | LOG_NOTICE)).append(">").append(stamp);
      record.append(" ").append(options_.ident).append("[").append(std::to_string(::getpid())).append("]: ");
      record.append(line, 0, cutPoint(line, kMaxRecord));
      logged = send(record);
    }
  }
  if (!logged || options_.alsoStandardError) toStandardError(std::move(line));
}

void SyslogSystemLog::toStandardError(std::string line) const {
  // One write per line, so lines from several threads do not interleave.
  line += '\n';
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(options_.errorFd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace gp
