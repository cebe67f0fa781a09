// File information, modification times and path helpers.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/FilesInternal.h"

namespace gp::files {
namespace detail {

Error errnoError(const std::string& what, const std::string& path, int err) {
  return makeError(what + " " + path + ": " + std::strerror(err), err);
}

FileInfo infoFrom(const struct stat& st) {
  FileInfo info;
  if (S_ISREG(st.st_mode)) {
    info.kind = FileInfo::Kind::Regular;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = FileInfo::Kind::Directory;
  } else if (S_ISLNK(st.st_mode)) {
    info.kind = FileInfo::Kind::Symlink;
  } else if (S_ISFIFO(st.st_mode)) {
    info.kind = FileInfo::Kind::Fifo;
  } else {
    // Sockets and devices end up here.
    info.kind = FileInfo::Kind::Other;
  }
  info.size = static_cast<std::int64_t>(st.st_size);
  // At present-day times a double resolves about a quarter of a microsecond, so the nanoseconds do
  // not survive exactly.
  info.mtime = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
  info.inode = static_cast<std::uint64_t>(st.st_ino);
  info.device = static_cast<std::uint64_t>(st.st_dev);
  info.mode = static_cast<unsigned>(st.st_mode & 07777);
  return info;
}

}  // namespace detail

Expected<FileInfo> stat(const std::string& path) {
  // The struct keyword is needed because stat alone names the function here; the :: below reaches
  // the system's call instead of this one.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return detail::errnoError("cannot stat", path, errno);
  return detail::infoFrom(st);
}

Expected<FileInfo> lstat(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return detail::errnoError("cannot stat", path, errno);
  return detail::infoFrom(st);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Expected<void> setModificationTime(const std::string& path, double secondsSince1970, Links links) {
  // Beyond ±2^62 s the conversion to time_t would overflow.
  if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > 4.0e18) {
    return makeError("cannot set the modification time of " + path + ": time out of range",
                     EINVAL);
  }
  // floor() keeps the nanoseconds from being negative for times before 1970, as the system call
  // requires: -0.25 becomes -1 s plus 750000000 ns.
  double whole = std::floor(secondsSince1970);
  auto nanos = static_cast<long>(std::llround((secondsSince1970 - whole) * 1e9));
  auto secs = static_cast<time_t>(whole);
  if (nanos >= 1000000000L) {  // rounding carried into the next second
    // 0.9999999999 s rounds to 1000000000 ns, outside the permitted range, and becomes 1 s and 0
    // ns.
    nanos -= 1000000000L;
    secs += 1;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // leave the access time alone
  times[1].tv_sec = secs;
  times[1].tv_nsec = nanos;
  if (::utimensat(AT_FDCWD, path.c_str(), times, links == Links::refuse ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
    return detail::errnoError("cannot set the modification time of", path, errno);
  }
  return {};
}

std::string homeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf() gives -1 when it has no size to suggest.
  std::vector<char> buf(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  struct passwd pw {};
  struct passwd* found = nullptr;
  // getpwuid_r() also returns 0 when the user has no entry, leaving found null, so both are
  // tested.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    // Copied into the returned string before buf, which holds the text, goes away.
    return found->pw_dir;
  }
  return "/";
}

std::string joinPath(std::string_view a, std::string_view b) {
  // An empty part gives back the other one unchanged, its slashes included.
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  std::string out(a);
  // A lone "/" survives the trimming above and already is the separator: "/" and "bin" give
  // "/bin", while "/usr/" and "/bin" give "/usr/bin".
  if (out != "/") out += '/';
  out += b;
  return out;
}

// The result points into the caller's text and is valid only as long as that is.
std::string_view baseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace gp::files
