// Atomic replacement of files and creation of folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "platform/foundation/Files.h"
#include "platform/foundation/FilesInternal.h"

namespace gp::files {
namespace {

using detail::errnoError;
using detail::UniqueFd;

std::string dirName(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows a chain of symbolic links to the path that is finally written, which
// may not exist yet (a dangling link creates its target).
Expected<std::string> resolveLinks(const std::string& path) {
  std::string target = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return target;
      return errnoError("cannot write", path, errno);
    }
    if (!S_ISLNK(st.st_mode)) return target;
    if (hops >= 40) return errnoError("cannot write", path, ELOOP);
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return errnoError("cannot write", path, errno);
    if (static_cast<std::size_t>(n) >= link.size()) return errnoError("cannot write", path, ENAMETOOLONG);
    link.resize(static_cast<std::size_t>(n));
    target = link.starts_with('/') ? link : dirName(target) + "/" + link;
  }
}

// A name no other writer uses: pid, a process-wide counter and the clock,
// created with O_EXCL so a clash is retried rather than shared.
Expected<std::pair<UniqueFd, std::string>> createTemp(const std::string& target) {
  static std::atomic<std::uint64_t> counter{0};
  std::string dir = dirName(target);
  std::string base = std::string(files::baseName(target).substr(0, 180));  // stay under NAME_MAX
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string name = dir + "/." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" +
                       std::to_string(static_cast<std::uint64_t>(stamp) % 1000000007ULL);
    // 0666 so that a new file gets the umask's usual permissions.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return std::make_pair(UniqueFd(fd), name);
    if (errno != EEXIST) return errnoError("cannot create a temporary file for", target, errno);
  }
  return errnoError("cannot create a temporary file for", target, EEXIST);
}

Expected<void> writeAll(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoError("cannot write", path, errno);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

Expected<void> writeAtomic(const std::string& path, std::string_view data) {
  if (path.empty()) return makeError("cannot write an empty path", EINVAL);
  auto resolved = resolveLinks(path);
  if (!resolved) return resolved.error();
  const std::string& target = *resolved;

  struct stat existing {};
  bool hasExisting = ::stat(target.c_str(), &existing) == 0;
  if (hasExisting && S_ISDIR(existing.st_mode)) return errnoError("cannot write", path, EISDIR);

  auto temp = createTemp(target);
  if (!temp) return temp.error();
  auto& [fd, tempName] = *temp;
  auto fail = [&tempName](Error e) -> Expected<void> {
    ::unlink(tempName.c_str());
    return e;
  };
  if (hasExisting && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
    return fail(errnoError("cannot keep the permissions of", path, errno));
  }
  if (auto w = writeAll(fd.get(), data, path); !w) return fail(w.error());
  if (::fsync(fd.get()) != 0) return fail(errnoError("cannot flush", path, errno));
  if (fd.closeChecked() != 0) return fail(errnoError("cannot write", path, errno));
  if (::rename(tempName.c_str(), target.c_str()) != 0) {
    return fail(errnoError("cannot replace", path, errno));
  }
  // Make the rename itself durable; the data is already safe, so a failure
  // here is not reported.
  if (int dirFd = ::open(dirName(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

Expected<void> makeDirs(const std::string& path, unsigned mode) {
  if (path.empty()) return makeError("cannot create a folder with an empty path", EINVAL);
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    std::string part = path.substr(0, pos);
    if (part.empty() || part.back() == '/') continue;  // repeated slashes
    if (::mkdir(part.c_str(), static_cast<mode_t>(mode)) == 0) continue;
    int err = errno;
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return errnoError("cannot create folder", part, ENOTDIR);
    }
    return errnoError("cannot create folder", part, err);
  }
  return {};
}

}  // namespace gp::files
