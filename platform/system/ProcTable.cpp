#include "platform/system/ProcTable.h"

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "platform/system/ProcFiles.h"
#include "platform/system/ProcStat.h"

namespace gp {
namespace {

std::optional<pid_t> pidFromName(std::string_view name) {
  if (name.empty() || name.size() > 10) return std::nullopt;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
  if (ec != std::errc() || ptr != name.data() + name.size() || v <= 0 || v > 0x7fffffff) {
    return std::nullopt;
  }
  return static_cast<pid_t>(v);
}

Error invalid(pid_t pid) {
  return makeError("no such process: " + std::to_string(pid), ESRCH);
}

// "btime" is whole seconds, which makes every start time up to a second
// early; the live clocks give the boot moment to the microsecond.
std::optional<double> liveBootMoment() {
  timespec real{}, boot{};
  if (::clock_gettime(CLOCK_REALTIME, &real) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) {
    return std::nullopt;
  }
  return (static_cast<double>(real.tv_sec) - static_cast<double>(boot.tv_sec)) +
         (static_cast<double>(real.tv_nsec) - static_cast<double>(boot.tv_nsec)) * 1e-9;
}

}  // namespace

ProcTable::ProcTable(Options options)
    : options_(std::move(options)), terminals_(options_.devRoot, options_.procRoot) {
  if (options_.clockTicks <= 0) options_.clockTicks = ::sysconf(_SC_CLK_TCK);
  if (options_.clockTicks <= 0) options_.clockTicks = 100;
}

std::string ProcTable::pidPath(pid_t pid, const char* leaf) const {
  return options_.procRoot + "/" + std::to_string(pid) + "/" + leaf;
}

std::vector<pid_t> ProcTable::allPids() const {
  std::vector<pid_t> pids;
  for (const ListedProcess& p : listProcesses()) pids.push_back(p.pid);
  return pids;
}

std::optional<std::uint64_t> ProcTable::taskSignature() const {
  std::call_once(signatureOnce_, [this] {
    // The last id in loadavg counts in this process's id space; a /proc of
    // another space would change without it.
    auto self = procfs::readLink(options_.procRoot + "/self");
    signatureUsable_ = self && *self == std::to_string(::getpid());
  });
  if (!signatureUsable_) return std::nullopt;
  // "0.52 0.41 0.30 3/1234 56789": running/total tasks, then the last id.
  auto text = procfs::readBounded(options_.procRoot + "/loadavg", 256);
  if (!text) return std::nullopt;
  std::string_view s = text->data;
  const std::size_t slash = s.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::uint64_t total = 0, last = 0;
  const char* end = s.data() + s.size();
  auto [p1, e1] = std::from_chars(s.data() + slash + 1, end, total);
  if (e1 != std::errc() || p1 == end || *p1 != ' ') return std::nullopt;
  auto [p2, e2] = std::from_chars(p1 + 1, end, last);
  if (e2 != std::errc()) return std::nullopt;
  return (total << 32) ^ last;
}

std::vector<ListedProcess> ProcTable::listProcesses() const {
  std::lock_guard lock(listingLock_);
  const std::optional<std::uint64_t> signature = taskSignature();
  if (signature && signature == listingSignature_) return listing_;
  listing_ = readListing();
  listingSignature_ = listing_.empty() ? std::nullopt : signature;
  return listing_;
}

std::vector<ListedProcess> ProcTable::readListing() const {
  std::vector<ListedProcess> out;
  DIR* d = ::opendir(options_.procRoot.c_str());
  if (!d) return out;
  out.reserve(512);
  while (dirent* e = ::readdir(d)) {
    if (auto pid = pidFromName(e->d_name)) out.push_back({*pid, static_cast<std::uint64_t>(e->d_ino)});
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const ListedProcess& a, const ListedProcess& b) { return a.pid < b.pid; });
  return out;
}

std::optional<double> ProcTable::statBootTime() const {
  std::call_once(bootOnce_, [this] {
    auto text = procfs::readBounded(options_.procRoot + "/stat", 1 << 20);
    if (!text) return;
    std::string_view s = text->data;
    std::size_t pos = s.find("\nbtime ");
    if (pos == std::string_view::npos) return;
    pos += 7;
    std::size_t end = s.find('\n', pos);
    std::string_view num = s.substr(pos, end == std::string_view::npos ? s.npos : end - pos);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    if (ec == std::errc() && v > 0) statBootTime_ = static_cast<double>(v);
  });
  return statBootTime_;
}

std::optional<double> ProcTable::bootTime() const {
  // A process's start is kept in ticks since boot; on the wall clock it lies
  // wherever the wall clock says the boot was *now*. Worked out once, a start
  // would stay on the clock as it was before someone set it, while the state
  // files' times and the current time move with it.
  std::optional<double> now;
  if (options_.bootMoment) {
    now = options_.bootMoment();
  } else if (options_.procRoot == "/proc") {
    now = liveBootMoment();
  }
  if (!now) now = statBootTime();
  std::lock_guard lock(bootLock_);
  if (now && (!bootTime_ || std::abs(*now - *bootTime_) > kClockStepSeconds)) bootTime_ = now;
  return bootTime_;
}

Expected<ProcessInfo> ProcTable::info(pid_t pid) const {
  if (pid <= 0) return invalid(pid);
  auto text = procfs::readBounded(pidPath(pid, "stat"), 4096);
  if (!text) return text.error();
  return infoFromStat(text->data, pid);
}

Expected<ProcessInfo> ProcTable::infoFromStat(std::string_view text, pid_t pid) const {
  auto st = parseProcStat(text);
  if (!st) return makeError("unreadable status of process " + std::to_string(pid), EIO);
  ProcessInfo out;
  out.pid = st->pid;
  out.command = std::move(st->command);
  out.state = st->state;
  out.parentPid = st->parentPid;
  out.processGroup = st->processGroup;
  out.session = st->session;
  out.terminalDevice = st->terminalDevice == 0xffffffffu ? 0 : st->terminalDevice;
  out.terminalForegroundGroup = st->terminalForegroundGroup;
  out.kernelThread = (st->flags & 0x00200000u) != 0;  // PF_KTHREAD
  out.forkedWithoutExec = (st->flags & 0x00000040u) != 0;  // PF_FORKNOEXEC
  out.terminalName = terminals_.nameFor(out.terminalDevice, pid);
  if (auto boot = bootTime()) {
    out.startTime = *boot + static_cast<double>(st->startTicks) / static_cast<double>(options_.clockTicks);
  }
  return out;
}

namespace {

// The status file held open: one read per look instead of an open, a read
// and a close. The kernel ties the open file to the process, not to its id.
class ProcStatusReader final : public ProcessStatusReader {
 public:
  ProcStatusReader(const ProcTable& table, int fd, pid_t pid) : table_(table), fd_(fd), pid_(pid) {}
  ~ProcStatusReader() override { ::close(fd_); }
  ProcStatusReader(const ProcStatusReader&) = delete;
  ProcStatusReader& operator=(const ProcStatusReader&) = delete;

  Expected<ProcessInfo> read() override {
    char buf[4096];
    ssize_t n;
    do {
      n = ::pread(fd_, buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return makeError("no such process: " + std::to_string(pid_), n < 0 ? errno : ESRCH);
    return table_.infoFromStat(std::string_view(buf, static_cast<std::size_t>(n)), pid_);
  }

 private:
  const ProcTable& table_;
  int fd_;
  pid_t pid_;
};

}  // namespace

std::unique_ptr<ProcessStatusReader> ProcTable::openStatus(pid_t pid) const {
  if (pid <= 0) return nullptr;
  int fd = ::open(pidPath(pid, "stat").c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  return std::make_unique<ProcStatusReader>(*this, fd, pid);
}

Expected<std::vector<std::string>> ProcTable::arguments(pid_t pid) const {
  if (pid <= 0) return invalid(pid);
  auto text = procfs::readBounded(pidPath(pid, "cmdline"), options_.argumentsCap);
  if (!text) return text.error();
  return procfs::splitNul(text->data, text->truncated);
}

Expected<std::string> ProcTable::executablePath(pid_t pid) const {
  if (pid <= 0) return invalid(pid);
  return procfs::readLink(pidPath(pid, "exe"));
}

Expected<std::string> ProcTable::currentDirectory(pid_t pid) const {
  if (pid <= 0) return invalid(pid);
  return procfs::readLink(pidPath(pid, "cwd"));
}

Expected<std::vector<std::string>> ProcTable::environment(pid_t pid) const {
  if (pid <= 0) return invalid(pid);
  auto text = procfs::readBounded(pidPath(pid, "environ"), options_.environmentCap);
  if (!text) return text.error();
  return procfs::splitNul(text->data, text->truncated);
}

std::optional<std::vector<pid_t>> ProcTable::childrenFromTasks(pid_t pid) const {
  // Each thread lists the children it started; the union is the process's.
  if (childLists_.load() == kNoChildLists) return std::nullopt;
  std::string taskDir = pidPath(pid, "task");
  DIR* d = ::opendir(taskDir.c_str());
  if (!d) return std::nullopt;
  std::vector<pid_t> kids;
  bool any = false;
  bool sawTask = false;
  while (dirent* e = ::readdir(d)) {
    if (!pidFromName(e->d_name)) continue;
    sawTask = true;
    auto text = procfs::readBounded(taskDir + "/" + e->d_name + "/children", 1 << 20);
    if (!text) continue;
    any = true;
    std::string_view s = text->data;
    std::size_t pos = 0;
    while (pos < s.size()) {
      std::size_t end = s.find(' ', pos);
      if (end == std::string_view::npos) end = s.size();
      if (auto child = pidFromName(s.substr(pos, end - pos))) kids.push_back(*child);
      pos = end + 1;
    }
  }
  ::closedir(d);
  if (!any) {
    // Tasks without children lists mean the kernel keeps none at all, unless
    // the process went away while they were read.
    if (sawTask && ::access(taskDir.c_str(), F_OK) == 0) childLists_.store(kNoChildLists);
    return std::nullopt;
  }
  childLists_.store(kHasChildLists);
  std::sort(kids.begin(), kids.end());
  kids.erase(std::unique(kids.begin(), kids.end()), kids.end());
  return kids;
}

std::optional<std::vector<pid_t>> ProcTable::childrenWithoutScan(pid_t pid) const {
  if (pid <= 0) return std::nullopt;
  return childrenFromTasks(pid);
}

std::vector<pid_t> ProcTable::children(pid_t pid) const {
  if (pid <= 0) return {};
  // Kernels built without the per-thread children lists need a full scan.
  if (auto kids = childrenFromTasks(pid)) return *kids;
  std::vector<pid_t> kids;
  for (pid_t p : allPids()) {
    auto text = procfs::readBounded(pidPath(p, "stat"), 4096);
    if (!text) continue;
    auto st = parseProcStat(text->data);
    if (st && st->parentPid == pid) kids.push_back(p);
  }
  return kids;
}

}  // namespace gp
