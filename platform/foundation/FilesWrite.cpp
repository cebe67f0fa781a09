// Atomic replacement of files and creation of folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>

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

// Every folder from `root` down to `dir` (both included) is a real folder
// owned by us. `dir` must be `root` or lie below it.
Expected<void> checkPrivateFolders(const std::string& root, const std::string& dir, const std::string& path) {
  auto refuse = [&](const std::string& folder, const std::string& why) -> Expected<void> {
    return makeError("cannot write " + path + ": " + folder + " " + why, EPERM);
  };
  if (root.empty() || dir.compare(0, root.size(), root) != 0 ||
      (dir.size() > root.size() && dir[root.size()] != '/')) {
    return refuse(dir, "is not inside the private folder " + root);
  }
  std::size_t end = root.size();
  while (true) {
    std::string folder = dir.substr(0, end);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return errnoError("cannot write", path, errno);
    if (S_ISLNK(st.st_mode)) return refuse(folder, "is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return errnoError("cannot write", path, ENOTDIR);
    if (st.st_uid != ::geteuid()) return refuse(folder, "belongs to another user");
    if (end >= dir.size()) return {};
    end = dir.find('/', end + 1);
    if (end == std::string::npos) end = dir.size();
  }
}

}  // namespace

Expected<void> writeAtomic(const std::string& path, std::string_view data) {
  return writeAtomic(path, data, WriteOptions{});
}

Expected<void> writeAtomic(const std::string& path, std::string_view data, const WriteOptions& options) {
  if (path.empty()) return makeError("cannot write an empty path", EINVAL);
  if (!options.privateRoot.empty()) {
    if (auto ok = checkPrivateFolders(options.privateRoot, dirName(path), path); !ok) return ok.error();
  }
  std::string target = path;
  if (!options.replaceLink) {
    auto resolved = resolveLinks(path);
    if (!resolved) return resolved.error();
    target = std::move(*resolved);
  }

  // The file being replaced: a link that is to be replaced counts as none.
  struct stat existing {};
  bool hasExisting = ::lstat(target.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode);
  if (hasExisting && S_ISDIR(existing.st_mode)) return errnoError("cannot write", path, EISDIR);

  auto temp = createTemp(target);
  if (!temp) return temp.error();
  // Plain references rather than a structured binding: clang before 16
  // cannot capture a binding in a lambda (the fuzz tree is built with it).
  UniqueFd& fd = temp->first;
  const std::string& tempName = temp->second;
  auto fail = [&tempName](Error e) -> Expected<void> {
    ::unlink(tempName.c_str());
    return e;
  };
  std::optional<unsigned> mode = options.mode;
  if (!mode && hasExisting) mode = existing.st_mode & 07777;
  if (mode && ::fchmod(fd.get(), static_cast<mode_t>(*mode)) != 0) {
    return fail(errnoError("cannot set the permissions of", path, errno));
  }
  if (auto w = writeAll(fd.get(), data, path); !w) return fail(w.error());
  if (::fsync(fd.get()) != 0) return fail(errnoError("cannot flush", path, errno));
  if (fd.closeChecked() != 0) return fail(errnoError("cannot write", path, errno));
  if (options.stillAsRead && !options.stillAsRead()) {
    return fail(makeError("not replacing " + path + ": it changed since it was read", ECANCELED));
  }
  // rename() replaces a link at the target itself, never what it points to.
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

Expected<void> writeNew(const std::string& path, std::string_view data, unsigned mode) {
  if (path.empty()) return makeError("cannot write an empty path", EINVAL);
  // O_EXCL with O_CREAT fails on any existing name, a symbolic link included.
  int raw = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
  if (raw < 0) return errnoError("cannot create", path, errno);
  UniqueFd fd(raw);
  auto fail = [&path](Error e) -> Expected<void> {
    ::unlink(path.c_str());
    return e;
  };
  // The umask may have taken bits away; the caller asked for these.
  if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) {
    return fail(errnoError("cannot set the permissions of", path, errno));
  }
  if (auto w = writeAll(fd.get(), data, path); !w) return fail(w.error());
  if (::fsync(fd.get()) != 0) return fail(errnoError("cannot flush", path, errno));
  if (fd.closeChecked() != 0) return fail(errnoError("cannot write", path, errno));
  int dirFd = ::open(dirName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return fail(errnoError("cannot flush the folder of", path, errno));
  const bool synced = ::fsync(dirFd) == 0;
  const int err = errno;
  ::close(dirFd);
  if (!synced) return fail(errnoError("cannot flush the folder of", path, err));
  return {};
}

// `root` is the folder the caller trusts; every folder below it down to
// `path` is made (0700) when missing and must be a real folder (no link)
// owned by us, and a given `root` must be one too (it is not made). Without
// `root`, the folder `path` is in is the root: made when missing (with the
// usual permissions, through links) and not checked, so only `path` itself
// is; a path more than one level below the folder the caller trusts must
// name that folder. Nothing is ever made inside a refused folder. EINVAL when
// `path` is not inside `root`.
Expected<void> makePrivateDir(const std::string& path, const std::string& root) {
  if (path.empty()) return makeError("cannot create a folder with an empty path", EINVAL);
  const bool checkRoot = !root.empty();
  const std::string base = checkRoot ? root : dirName(path);
  if (!checkRoot) {
    if (auto made = makeDirs(base); !made) return made.error();
  }
  const bool inside = path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                                       (base.back() == '/' || path[base.size()] == '/'));
  if (!inside) return makeError("not making " + path + ": it is not inside " + base, EINVAL);

  // Each folder is reached through its parent's descriptor, never through a
  // link, so no folder can be swapped for one between the check and the use.
  auto refuse = [](const std::string& folder, const std::string& why) -> Expected<void> {
    return makeError("not using " + folder + ": " + why, EPERM);
  };
  auto openFailure = [&](int at, const std::string& name, const std::string& folder, int err) -> Expected<void> {
    struct stat st {};
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(st.st_mode)) return refuse(folder, "it is a symbolic link");
      if (!S_ISDIR(st.st_mode)) return errnoError("cannot create folder", folder, ENOTDIR);
    }
    return errnoError("cannot open folder", folder, err);
  };
  int raw = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (checkRoot ? O_NOFOLLOW : 0));
  if (raw < 0) return openFailure(AT_FDCWD, base, base, errno);
  UniqueFd dir(raw);
  std::string folder = base;
  auto ours = [&](const UniqueFd& fd) -> Expected<void> {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return errnoError("cannot open folder", folder, errno);
    if (st.st_uid != ::geteuid()) return refuse(folder, "it belongs to another user");
    return {};
  };
  if (checkRoot) {
    if (auto ok = ours(dir); !ok) return ok;
  }
  std::size_t pos = base.size();
  while (pos < path.size()) {
    while (pos < path.size() && path[pos] == '/') ++pos;
    if (pos >= path.size()) break;
    const std::size_t next = std::min(path.find('/', pos), path.size());
    const std::string name = path.substr(pos, next - pos);
    folder = path.substr(0, next);
    pos = next;
    if (::mkdirat(dir.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
      return errnoError("cannot create folder", folder, errno);
    }
    raw = ::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (raw < 0) return openFailure(dir.get(), name, folder, errno);
    dir = UniqueFd(raw);
    if (auto ok = ours(dir); !ok) return ok;
  }
  struct stat st {};
  if (::fstat(dir.get(), &st) != 0) return errnoError("cannot open folder", path, errno);
  if ((st.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0) {
    return errnoError("cannot make private", path, errno);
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
