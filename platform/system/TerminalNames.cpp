/*
 * Maps a terminal's device number to its name, cheapest source first: computed for
 * pseudo-terminals, then the cache, then the process's open streams, then a scan of the device
 * folders. names_ and unknown_ remember hits and misses under mu_; scanDevices takes no lock
 * itself and relies on nameFor holding it.
 */
#include "platform/system/TerminalNames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>

#include "platform/system/ProcFiles.h"
#include "platform/system/ProcStat.h"

namespace gp {
namespace {

std::optional<std::uint32_t> charDevice(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return std::nullopt;
  return encodeDevice(major(st.st_rdev), minor(st.st_rdev));
}

// The name below `root`, slashes removed, for a path inside it.
std::string nameBelow(const std::string& root, const std::string& path) {
  std::string name;
  // The + 1 skips the slash after the root: with "/dev", "/dev/pts/3" is read from index 5 and
  // gives "pts3".
  for (std::size_t i = root.size() + 1; i < path.size(); ++i) {
    if (path[i] != '/') name.push_back(path[i]);
  }
  return name;
}

}  // namespace

TerminalNames::TerminalNames(std::string devRoot, std::string procRoot)
    : devRoot_(std::move(devRoot)), procRoot_(std::move(procRoot)) {}

std::string TerminalNames::nameFor(std::uint32_t device, pid_t pid) const {
  if (device == 0 || device == 0xffffffffu) return {};
  if (auto n = pseudoTerminalNumber(device)) return "pts" + std::to_string(*n);
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (auto it = names_.find(device); it != names_.end()) return it->second;
  }
  // Runs without the lock, so other threads are not held up by these file reads; two may resolve
  // one device at once.
  std::string name = fromOpenStreams(device, pid);
  std::lock_guard<std::mutex> lock(mu_);
  if (!name.empty()) {
    names_[device] = name;
    return name;
  }
  // A device that a scan missed is not scanned for again, though a later process's open streams
  // can still name it.
  if (unknown_.count(device)) return {};
  scanDevices();
  if (auto it = names_.find(device); it != names_.end()) return it->second;
  unknown_.insert(device);
  return {};
}

std::string TerminalNames::fromOpenStreams(std::uint32_t device, pid_t pid) const {
  // A process usually has its terminal open as standard input or output.
  for (int fd = 0; fd <= 2; ++fd) {
    auto target = procfs::readLink(procRoot_ + "/" + std::to_string(pid) + "/fd/" + std::to_string(fd));
    if (!target) continue;
    std::string name = terminalNameFromPath(*target);
    if (name.empty()) continue;
    // A standard stream may be a different terminal from the one asked for, so the name counts
    // only if its device number matches.
    if (charDevice(*target) == device) return name;
  }
  return {};
}

void TerminalNames::scanDevices() const {
  for (const std::string& dir : {devRoot_, devRoot_ + "/pts"}) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) continue;
    while (dirent* e = ::readdir(d)) {
      std::string entry = e->d_name;
      if (entry == "." || entry == "..") continue;
      std::string path = dir + "/" + entry;
      auto dev = charDevice(path);
      if (!dev) continue;
      // /dev/tty names whichever terminal the caller has; never a process's own.
      if (path == devRoot_ + "/tty") continue;
      // emplace keeps a name already stored, so the first node found for a number wins.
      names_.emplace(*dev, nameBelow(devRoot_, path));
    }
    ::closedir(d);
  }
}

}  // namespace gp
