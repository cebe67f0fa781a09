/*
 * Builds the new content in a temporary file beside the target and renames it into place only once
 * written, flushed and closed; a failure after the file's creation goes through one lambda that
 * removes it, leaving the target as it was.
 */
#include "app/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace gp {
namespace {

Error failure(const std::string& what, const std::string& path, int err) {
  return makeError(what + " " + path + ": " + std::strerror(err), err);
}

}  // namespace

Expected<void> writePrivateAtomic(const std::string& path, std::string_view data) {
  if (path.empty()) return makeError("cannot write an empty path", EINVAL);
  static std::atomic<unsigned> counter{0};

  auto slash = path.find_last_of('/');
  // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The cut at 180 bytes leaves room for the suffix within the usual 255-byte name limit.
    temp = dir + "/." + base.substr(0, 180) + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Only a taken name is worth another try, with the next counter value.
    if (fd < 0 && errno != EEXIST) return failure("cannot create a temporary file for", path, errno);
  }
  if (fd < 0) return failure("cannot create a temporary file for", path, EEXIST);

  // The error number is passed by value because close and unlink may overwrite errno.
  auto fail = [&](const std::string& what, int err) -> Expected<void> {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return failure(what, path, err);
  };
  // The umask can only take bits away; this makes it exactly owner read-write.
  if (::fchmod(fd, 0600) != 0) return fail("cannot set the permissions of", errno);
  std::string_view rest = data;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) return fail("cannot flush", errno);
  int rc = ::close(fd);
  // Cleared even when close failed, so fail() doesn't close the descriptor twice.
  fd = -1;
  if (rc != 0) return fail("cannot write", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
  return {};
}

}  // namespace gp
