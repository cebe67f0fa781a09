/*
 * Keeps a map from pid to process under one mutex and answers process queries from it with copies,
 * so no caller holds a reference into the table. The long put() builds a Process and hands it to
 * the short one, which alone decides whether an entry keeps its identity token. The four queries
 * whose value may be withheld share field(), which tells an absent process from an unreadable
 * value.
 */
#include "platform/system/FakeProcessTable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "platform/system/ProcStat.h"

namespace gp {
namespace {

Error gone(pid_t pid) { return makeError("no such process: " + std::to_string(pid), ESRCH); }

}  // namespace

void FakeProcessTable::put(Process process) {
  std::lock_guard<std::mutex> lock(mu_);
  pid_t pid = process.info.pid;
  Entry& e = processes_[pid];
  // Tokens start at 1, so 0 means operator[] has just made the entry. For example, a first put of
  // pid 7 with start time 10 gets token 1, a second with start time 10 keeps it, and one with
  // start time 20 gets token 2. The comparison has to come before the assignment below, which
  // overwrites the old start time.
  if (e.identity == 0 || e.process.info.startTime != process.info.startTime) e.identity = nextIdentity_++;
  e.process = std::move(process);
}

void FakeProcessTable::put(pid_t pid, pid_t parentPid, std::vector<std::string> arguments,
                           std::string currentDirectory, std::string terminalName,
                           double startTime) {
  Process p;
  p.info.pid = pid;
  p.info.parentPid = parentPid;
  p.info.processGroup = pid;
  p.info.session = pid;
  // With no arguments the command stays unset and the executable path stays an empty string, which
  // reads as a value and not as permission denied.
  if (!arguments.empty()) {
    const std::string& first = arguments.front();
    // Without a slash rfind() gives npos, and npos + 1 wraps to 0, so the whole string is kept;
    // "/usr/bin/python3" gives "python3". Linux also cuts command names to 15 characters.
    p.info.command = first.substr(first.rfind('/') + 1).substr(0, 15);
    p.executablePath = first;
  }
  p.info.state = 'S';
  if (!terminalName.empty()) {
    // A device number that agrees with the name where the name says one.
    unsigned n = 0;
    // The start is clamped to the end of the name, so one shorter than three characters gives an
    // empty range and not a read past the string.
    auto [ptr, ec] = std::from_chars(terminalName.data() + std::min<std::size_t>(3, terminalName.size()),
                                     terminalName.data() + terminalName.size(), n);
    bool pts = terminalName.rfind("pts", 0) == 0 && ec == std::errc() &&
               ptr == terminalName.data() + terminalName.size();
    p.info.terminalDevice = pts ? encodeDevice(136, n) : encodeDevice(4, 1);
    p.info.terminalForegroundGroup = pid;
  }
  // Moved only now, because the parse above points into this string.
  p.info.terminalName = std::move(terminalName);
  p.info.startTime = startTime;
  p.arguments = std::move(arguments);
  p.currentDirectory = std::move(currentDirectory);
  // Called without the lock: the other overload takes the mutex, which is not recursive.
  put(std::move(p));
}

void FakeProcessTable::remove(pid_t pid) {
  std::lock_guard<std::mutex> lock(mu_);
  // The token goes with the entry, so the same pid added again gets a new one even with an equal
  // start time.
  processes_.erase(pid);
}

void FakeProcessTable::clear() {
  std::lock_guard<std::mutex> lock(mu_);
  // The token counter is left alone, so tokens given out before a clear are not used again.
  processes_.clear();
}

std::optional<FakeProcessTable::Process> FakeProcessTable::get(pid_t pid) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = processes_.find(pid);
  if (it == processes_.end()) return std::nullopt;
  return it->second.process;
}

std::vector<pid_t> FakeProcessTable::allPids() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<pid_t> pids;
  for (const auto& [pid, _] : processes_) pids.push_back(pid);
  return pids;
}

std::vector<ListedProcess> FakeProcessTable::listProcesses() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<ListedProcess> out;
  for (const auto& [pid, e] : processes_) out.push_back({pid, e.identity});
  return out;
}

Expected<ProcessInfo> FakeProcessTable::info(pid_t pid) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = processes_.find(pid);
  if (it == processes_.end()) return gone(pid);
  return it->second.process.info;
}

// The member pointer picks which optional to read. An absent pid fails with ESRCH and an empty
// optional with EACCES; the value is copied out while the lock is still held.
template <typename T>
Expected<T> FakeProcessTable::field(pid_t pid, std::optional<T> Process::*member) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = processes_.find(pid);
  if (it == processes_.end()) return gone(pid);
  const std::optional<T>& value = it->second.process.*member;
  if (!value) return makeError("permission denied for process " + std::to_string(pid), EACCES);
  return *value;
}

Expected<std::vector<std::string>> FakeProcessTable::arguments(pid_t pid) const {
  return field(pid, &Process::arguments);
}

Expected<std::string> FakeProcessTable::executablePath(pid_t pid) const {
  return field(pid, &Process::executablePath);
}

Expected<std::string> FakeProcessTable::currentDirectory(pid_t pid) const {
  return field(pid, &Process::currentDirectory);
}

Expected<std::vector<std::string>> FakeProcessTable::environment(pid_t pid) const {
  return field(pid, &Process::environment);
}

// Returns nullopt for an unknown pid, but an empty list for a known one without children. The
// inner scope frees the mutex before children() locks it again; holding it across the call would
// deadlock. The table may change between the two steps.
std::optional<std::vector<pid_t>> FakeProcessTable::childrenWithoutScan(pid_t pid) const {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (processes_.count(pid) == 0) return std::nullopt;
  }
  return children(pid);
}

std::vector<pid_t> FakeProcessTable::children(pid_t pid) const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<pid_t> kids;
  for (const auto& [child, e] : processes_) {
    // The second test keeps a process recorded as its own parent from being listed as its own
    // child.
    if (e.process.info.parentPid == pid && child != pid) kids.push_back(child);
  }
  return kids;
}

}  // namespace gp
