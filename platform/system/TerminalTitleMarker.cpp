#include "platform/system/TerminalTitleMarker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gp {

namespace titlemark {

std::optional<std::string> showSequence(const std::string& mark) {
  for (unsigned char c : mark)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  // "22;0t" keeps both the window's and the icon's title, as "23;0t" restores both.
  return "\x1b[22;0t\x1b]2;" + mark + "\x07";
}

std::string restoreSequence() { return "\x1b[23;0t"; }

}  // namespace titlemark

namespace {

Expected<void> writeToTerminal(const std::string& device, const std::string& bytes) {
  if (device.rfind("/dev/", 0) != 0 || device.find("..") != std::string::npos)
    return makeError("not a terminal device: " + device, EINVAL);
  int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return makeError(device + ": " + std::strerror(errno), errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || st.st_uid != ::getuid() || !::isatty(fd)) {
    ::close(fd);
    return makeError(device + " is not a terminal of this user", EPERM);
  }
  // One write: the terminal's line discipline keeps it whole between the
  // writes of the program running there.
  ssize_t n = ::write(fd, bytes.data(), bytes.size());
  int err = errno;
  ::close(fd);
  if (n != static_cast<ssize_t>(bytes.size())) return makeError(device + ": " + std::strerror(err), err);
  return {};
}

}  // namespace

Expected<void> DeviceTitleMarker::show(const std::string& device, const std::string& mark) {
  auto bytes = titlemark::showSequence(mark);
  if (!bytes) return makeError("a title mark holds control characters", EINVAL);
  return writeToTerminal(device, *bytes);
}

void DeviceTitleMarker::restore(const std::string& device) {
  (void)writeToTerminal(device, titlemark::restoreSequence());
}

}  // namespace gp
