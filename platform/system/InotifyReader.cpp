/*
 * Owns one inotify descriptor and turns the kernel's packed records into separate events. Moving
 * leaves -1 behind, so the descriptor is closed once.
 */
#include "platform/system/InotifyReader.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gp {

Expected<InotifyReader> InotifyReader::open() {
  // Non-blocking, because readAvailable() reads until nothing is left and would otherwise hang
  // there.
  int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    return makeError(std::string("cannot start file watching: ") + std::strerror(err), err);
  }
  return InotifyReader(fd);
}

InotifyReader::InotifyReader(InotifyReader&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InotifyReader& InotifyReader::operator=(InotifyReader&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InotifyReader::~InotifyReader() {
  if (fd_ >= 0) ::close(fd_);
}

Expected<int> InotifyReader::addWatch(const std::string& path, std::uint32_t mask) {
  // Adding a directory that is already watched returns the same descriptor and replaces its mask.
  int wd = ::inotify_add_watch(fd_, path.c_str(), mask);
  if (wd < 0) {
    int err = errno;
    return makeError("cannot watch " + path + ": " + std::strerror(err), err);
  }
  return wd;
}

void InotifyReader::removeWatch(int wd) {
  if (wd >= 0) ::inotify_rm_watch(fd_, wd);
}

std::vector<InotifyReader::Event> InotifyReader::readAvailable() {
  std::vector<Event> events;
  alignas(inotify_event) char buf[64 * 1024];
  // Caps one call at 16 reads of 64 KiB, so a steady stream of events cannot hold the caller; what
  // remains stays queued for the next call. An interrupted read uses up a round.
  for (int round = 0; round < 16; ++round) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN: drained
    std::size_t off = 0;
    while (off + sizeof(inotify_event) <= static_cast<std::size_t>(n)) {
      inotify_event header;
      std::memcpy(&header, buf + off, sizeof header);
      Event e;
      e.wd = header.wd;
      e.mask = header.mask;
      e.cookie = header.cookie;
      if (header.len > 0 && off + sizeof header + header.len <= static_cast<std::size_t>(n)) {
        const char* name = buf + off + sizeof header;
        // The kernel pads names with null bytes: "a.txt" may come with a length of 16, and
        // strnlen() keeps 5. The step below still uses the padded length, 16 + 16 = 32 bytes, to
        // reach the next record.
        e.name.assign(name, ::strnlen(name, header.len));
      }
      events.push_back(std::move(e));
      off += sizeof header + header.len;
    }
  }
  return events;
}

}  // namespace gp
