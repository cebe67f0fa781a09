// Folder listing, removal and copying of whole trees.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/foundation/Files.h"
#include "platform/foundation/FilesInternal.h"

namespace gp::files {
namespace {

using detail::errnoError;
using detail::UniqueFd;

// Names in an open folder, without . and ..; takes its own copy of the descriptor.
Expected<std::vector<std::string>> namesIn(int dirFd, const std::string& path) {
  int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errnoError("cannot list", path, errno);
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    int err = errno;
    ::close(copy);
    return errnoError("cannot list", path, err);
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  int err = errno;
  ::closedir(dir);
  if (err != 0) return errnoError("cannot list", path, err);
  std::sort(names.begin(), names.end());
  return names;
}

// Empties an open folder. Children are opened relative to it with O_NOFOLLOW,
// so a folder swapped for a link while we work is never followed.
Expected<void> removeContents(int dirFd, const std::string& path) {
  // A folder read-only to its owner (copyTree keeps such modes) is opened up
  // first, so that a tree we copied can be removed again.
  struct stat st {};
  if (::fstat(dirFd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU) {
    ::fchmod(dirFd, (st.st_mode & 07777) | S_IRWXU);
  }
  auto names = namesIn(dirFd, path);
  if (!names) return names.error();
  for (const auto& name : *names) {
    std::string childPath = path + "/" + name;
    if (::unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT) continue;
    if (errno != EISDIR && errno != EPERM) return errnoError("cannot remove", childPath, errno);
    int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) return errnoError("cannot remove", childPath, errno);
    UniqueFd childFd(child);
    if (auto r = removeContents(child, childPath); !r) return r;
    if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) {
      return errnoError("cannot remove", childPath, errno);
    }
  }
  return {};
}

Expected<void> copyFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (in < 0) return errnoError("cannot copy", from, errno);
  UniqueFd inFd(in);
  struct stat st {};
  if (::fstat(in, &st) != 0) return errnoError("cannot copy", from, errno);
  if (!S_ISREG(st.st_mode)) return makeError("cannot copy " + from + ": not a regular file", EINVAL);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) return errnoError("cannot create", to, errno);
  UniqueFd outFd(out);
  std::string buf(64 * 1024, '\0');
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoError("cannot copy", from, errno);
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errnoError("cannot write", to, errno);
      }
      done += w;
    }
  }
  if (::fchmod(out, st.st_mode & 07777) != 0) return errnoError("cannot set permissions of", to, errno);
  struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  if (::futimens(out, times) != 0) return errnoError("cannot set the time of", to, errno);
  if (outFd.closeChecked() != 0) return errnoError("cannot write", to, errno);
  return {};
}

Expected<void> copyEntry(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return errnoError("cannot copy", from, errno);
  if (S_ISREG(st.st_mode)) return copyFile(from, to);
  if (S_ISLNK(st.st_mode)) {
    std::string link(PATH_MAX, '\0');
    ssize_t n = ::readlink(from.c_str(), link.data(), link.size());
    if (n < 0) return errnoError("cannot copy", from, errno);
    if (static_cast<std::size_t>(n) >= link.size()) return errnoError("cannot copy", from, ENAMETOOLONG);
    link.resize(static_cast<std::size_t>(n));
    if (::symlink(link.c_str(), to.c_str()) != 0) return errnoError("cannot create link", to, errno);
    return {};
  }
  if (!S_ISDIR(st.st_mode)) return makeError("cannot copy " + from + ": not a file, folder or link", EINVAL);
  // Owner-writable while filling, so that a read-only folder can still be copied.
  if (::mkdir(to.c_str(), 0700) != 0) return errnoError("cannot create folder", to, errno);
  auto names = listDir(from);
  if (!names) return names.error();
  for (const auto& name : *names) {
    if (auto r = copyEntry(from + "/" + name, to + "/" + name); !r) return r;
  }
  if (::chmod(to.c_str(), st.st_mode & 07777) != 0) return errnoError("cannot set permissions of", to, errno);
  return {};
}

std::string realPathOf(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string out(real);
  std::free(real);
  return out;
}

}  // namespace

Expected<std::vector<std::string>> listDir(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errnoError("cannot list", path, errno);
  UniqueFd dirFd(fd);
  return namesIn(fd, path);
}

Expected<void> remove(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errnoError("cannot remove", path, errno);
  int rc = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  if (rc != 0) return errnoError("cannot remove", path, errno);
  return {};
}

Expected<void> removeTree(const std::string& given) {
  // "link/" would resolve through the link and empty its target.
  std::string path = given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path == "/") return makeError("refusing to remove the root folder", EINVAL);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return errnoError("cannot remove", path, errno);
  }
  if (!S_ISDIR(st.st_mode)) return remove(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errnoError("cannot remove", path, errno);
  UniqueFd dirFd(fd);
  if (auto r = removeContents(fd, path); !r) return r;
  dirFd.reset();
  if (::rmdir(path.c_str()) != 0 && errno != ENOENT) return errnoError("cannot remove", path, errno);
  return {};
}

Expected<void> copyTree(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return errnoError("cannot copy to", to, EEXIST);
  if (::lstat(from.c_str(), &st) != 0) return errnoError("cannot copy", from, errno);
  if (S_ISDIR(st.st_mode)) {
    // A copy into its own tree would never end.
    std::string source = realPathOf(from);
    auto slash = to.find_last_of('/');
    std::string parent = realPathOf(slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash));
    if (!source.empty() && (parent == source || parent.starts_with(source + "/"))) {
      return makeError("cannot copy " + from + " into itself (" + to + ")", EINVAL);
    }
  }
  // Copied under a private name beside `to`, then renamed into place without
  // replacing: a failure cleans up only what this call made, never a `to`
  // that someone else created meanwhile.
  static std::atomic<std::uint64_t> counter{0};
  std::string staging;
  for (int attempt = 0;; ++attempt) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    staging = to + ".copy-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
              "-" + std::to_string(static_cast<std::uint64_t>(stamp) % 1000000007ULL);
    if (::lstat(staging.c_str(), &st) != 0) break;
    if (attempt == 100) return errnoError("cannot copy to", to, EEXIST);
  }
  // The copy's own error is what the caller hears; a staging tree that
  // cannot be removed is named in it, so nothing is left behind unsaid.
  const auto cleanedUp = [&staging](Error error) {
    if (auto removed = removeTree(staging); !removed) {
      error.message += " (and " + staging + " stays behind: " + removed.error().message + ")";
    }
    return error;
  };
  if (auto r = copyEntry(from, staging); !r) return cleanedUp(r.error());
  int rc = ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && errno == EINVAL) {  // a file system without NOREPLACE: check, then rename
    rc = ::lstat(to.c_str(), &st) == 0 ? (errno = EEXIST, -1) : ::rename(staging.c_str(), to.c_str());
  }
  if (rc != 0) {
    int err = errno;
    return cleanedUp(errnoError("cannot copy to", to, err));
  }
  return {};
}

}  // namespace gp::files
