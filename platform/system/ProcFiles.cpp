#include "platform/system/ProcFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace gp::procfs {
namespace {

Error errnoError(const std::string& what, const std::string& path, int err) {
  return makeError(what + " " + path + ": " + std::strerror(err), err);
}

}  // namespace

Expected<BoundedText> readBounded(const std::string& path, std::size_t cap) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errnoError("cannot open", path, errno);
  BoundedText out;
  // One byte beyond the cap tells a full file from a cut one. Most process
  // files are short, so a small stack buffer serves nearly every read.
  std::size_t want = cap == SIZE_MAX ? cap : cap + 1;
  char buf[4096];
  while (out.data.size() < want) {
    std::size_t room = want - out.data.size();
    ssize_t n = ::read(fd, buf, room < sizeof buf ? room : sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return errnoError("cannot read", path, err);
    }
    if (n == 0) break;
    out.data.append(buf, static_cast<std::size_t>(n));
    // The kernel hands these files out whole as far as the buffer reaches: a
    // read that did not fill it was the last (and asking again costs a call).
    if (static_cast<std::size_t>(n) < (room < sizeof buf ? room : sizeof buf)) break;
  }
  ::close(fd);
  if (out.data.size() > cap) {
    out.data.resize(cap);
    out.truncated = true;
  }
  return out;
}

Expected<std::string> readLink(const std::string& path) {
  // Process links can name paths longer than PATH_MAX; grow until it fits.
  for (std::size_t size = 1024; size <= (1u << 20); size *= 4) {
    std::string buf(size, '\0');
    ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return errnoError("cannot read link", path, errno);
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      return buf;
    }
  }
  return makeError("link target too long: " + path, ENAMETOOLONG);
}

std::vector<std::string> splitNul(std::string_view data, bool dropPartialTail) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\0', start);
    if (end == std::string_view::npos) {
      if (!dropPartialTail) out.emplace_back(data.substr(start));
      break;
    }
    out.emplace_back(data.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace gp::procfs
