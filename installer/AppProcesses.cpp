/*
 * Finds running copies of the app by walking the process folders and reading where each one's
 * executable link points. A process is kept only if it passes every filter in turn: numeric name,
 * not this process, the wanted owner, the app's executable name, and, when a folder is given, a
 * place inside it. Whatever cannot be read drops out silently, because processes may end during
 * the walk.
 */
#include "installer/AppProcesses.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace gp::installer {

namespace {

constexpr std::string_view kDeleted = " (deleted)";

// A folder as /proc names executables: its parent with links resolved, its
// own name as it is. A folder that is itself a link is not followed, so a
// link to "/" or to the home folder can never widen the match.
std::string canonicalFolder(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  auto slash = trimmed.find_last_of('/');
  if (slash == std::string::npos) return trimmed;
  std::string parent = slash == 0 ? "/" : trimmed.substr(0, slash);
  // realpath allocates its result, so free must release it. If the parent cannot be resolved, the
  // path is used as given.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(parent.c_str(), nullptr), &std::free);
  std::string base = real ? std::string(real.get()) : parent;
  // With the parent "/", base is dropped so that "/app" does not become "//app"; "/" itself comes
  // out as "/".
  return (base == "/" ? "" : base) + trimmed.substr(slash);
}

// The executable's path, without the mark of a replaced or removed program.
std::string readExecutable(const std::string& path) {
  std::string buffer(PATH_MAX, '\0');
  ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(n));
  // The mark is cut off so that a copy whose file was already replaced still matches by name and
  // folder.
  if (buffer.ends_with(kDeleted)) buffer.resize(buffer.size() - kDeleted.size());
  return buffer;
}

// Closes the directory on every way out of the scan.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool allDigits(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string executableName(std::string_view exeTarget) {
  if (exeTarget.ends_with(kDeleted)) exeTarget.remove_suffix(kDeleted.size());
  auto slash = exeTarget.find_last_of('/');
  return std::string(slash == std::string_view::npos ? exeTarget : exeTarget.substr(slash + 1));
}

bool liesInside(const std::string& executable, const std::string& folder) {
  std::string_view base = folder;
  while (base.size() > 1 && base.back() == '/') base.remove_suffix(1);
  if (base.empty() || !executable.starts_with(base)) return false;
  // The character after the prefix must be a slash: "/opt/app" holds "/opt/app/bin/x" but not
  // "/opt/application".
  return executable.size() == base.size() || base == "/" || executable[base.size()] == '/';
}

std::vector<pid_t> appProcesses(const std::string& within, const std::string& procRoot) {
  return appProcesses(within, procRoot, ::getuid());
}

std::vector<pid_t> appProcesses(const std::string& within, const std::string& procRoot, uid_t uid) {
  std::vector<pid_t> pids;
  const std::string folder = within.empty() ? std::string() : canonicalFolder(within);
  // An empty `within` means no folder filter, so a given folder that comes out empty must stop
  // here, or it would match everywhere.
  if (!within.empty() && (folder.empty() || folder == "/")) return pids;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(procRoot.c_str()));
  if (!dir) return pids;
  const pid_t self = ::getpid();
  while (dirent* entry = ::readdir(dir.get())) {
    std::string_view name = entry->d_name;
    // Nine digits at most keep the number within the range of a 32-bit pid_t.
    if (!allDigits(name) || name.size() > 9) continue;
    auto pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
    if (pid == self) continue;
    const std::string path = procRoot + "/" + std::string(name);
    struct stat st {};
    // stat fails if the process ended since readdir named it; that entry is passed over.
    if (::stat(path.c_str(), &st) != 0 || st.st_uid != uid) continue;
    const std::string exe = readExecutable(path + "/exe");
    if (exe.empty() || executableName(exe) != kAppExecutableName) continue;
    if (!folder.empty() && !liesInside(exe, folder)) continue;
    pids.push_back(pid);
  }
  // readdir promises no order, so the ascending order is made here.
  std::sort(pids.begin(), pids.end());
  return pids;
}

}  // namespace gp::installer
