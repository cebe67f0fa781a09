#pragma once
// Helpers shared by the Files*.cpp implementations; not for use elsewhere.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/foundation/Expected.h"
#include "platform/foundation/Files.h"

namespace gp::files::detail {

// An owned file descriptor, closed on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Closes and reports the close's own error (it can carry a delayed write error).
  int closeChecked() {
    int rc = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return rc;
  }

 private:
  int fd_ = -1;
};

// "<what> <path>: <strerror>", with the errno as the code.
Error errnoError(const std::string& what, const std::string& path, int err);

FileInfo infoFrom(const struct stat& st);

// Opens a regular file for reading without blocking: the path is checked
// before opening (so a device is never opened) and the open descriptor again
// (so a swap between the two checks is caught).
struct OpenFile {
  UniqueFd fd;
  struct stat st;
};
Expected<OpenFile> openRegular(const std::string& path, Links links = Links::follow);

// Reads into `out` from `offset` until `maxBytes` or the end; pread, retried on EINTR.
Expected<void> readAt(int fd, const std::string& path, std::int64_t offset, std::size_t maxBytes,
                      std::string& out, std::size_t sizeHint = 0);

}  // namespace gp::files::detail
