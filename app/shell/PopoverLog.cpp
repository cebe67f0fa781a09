/*
 * Appends one stamped line per call, opening and closing the file each time so no descriptor is
 * held between calls. The folder is opened first and the file is then reached through that
 * descriptor, so every step works on the same folder even if its path changes meanwhile.
 */
#include "app/shell/PopoverLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"

namespace gp {

namespace {
// Closes the descriptor when it goes.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};
}  // namespace

PopoverLog::PopoverLog(std::string dataDir, const WallClock& wall, Calendar calendar)
    : dataDir_(std::move(dataDir)), wall_(wall), calendar_(std::move(calendar)) {}

std::string PopoverLog::path() const { return files::joinPath(dataDir_, kFileName); }

std::string PopoverLog::stamp(double t) const { return datefmt::format(t, "MM-dd HH:mm:ss.SSS", calendar_); }

void PopoverLog::log(std::string_view text) const {
  if (dataDir_.empty() || !text::isValidUtf8(text)) return;
  std::string line = stamp(wall_.now());
  line += ' ';
  line += text;
  line += '\n';

  (void)files::makeDirs(dataDir_, 0700);
  Fd dir(::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.fd < 0) return;
  struct stat st {};
  // Removing the name is enough to start afresh, since the open below creates the file again. A
  // file of exactly 262144 bytes is still appended to.
  if (::fstatat(dir.fd, kFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) > kRotateBytes)
    (void)::unlinkat(dir.fd, kFileName, 0);
  // No links, no waiting on a pipe put in its place, nobody else's file.
  Fd file(::openat(dir.fd, kFileName, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (file.fd < 0) return;
  // Asked of the open descriptor, not the name, so the file checked is the file written.
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  (void)!::write(file.fd, line.data(), line.size());
}

}  // namespace gp
