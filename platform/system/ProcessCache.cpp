#include "platform/system/ProcessCache.h"

#include <algorithm>

#include "platform/foundation/Clock.h"

namespace gp {
namespace {

const ListedProcess* findListed(const std::vector<ListedProcess>& listing, pid_t pid) {
  auto it = std::lower_bound(listing.begin(), listing.end(), pid,
                             [](const ListedProcess& l, pid_t p) { return l.pid < p; });
  return it != listing.end() && it->pid == pid ? &*it : nullptr;
}

// An exec keeps the start time and may keep the name (a program that runs
// its own executable again, under another argv[0]); a fork's child that
// execs always drops the fork mark.
bool sameProgram(const ProcessInfo& a, const ProcessInfo& b) {
  return a.startTime == b.startTime && a.command == b.command && a.forkedWithoutExec == b.forkedWithoutExec;
}

// Empty arguments are final only for kernel threads and zombies; any other
// process shows none only in the middle of an exec, when its new name is
// already set and its new arguments not yet.
bool keepsEmptyArguments(const ProcessInfo& info) { return info.state == 'Z' || info.kernelThread; }

}  // namespace

ProcessCache::ProcessCache(const ProcessTable& source, const WallClock& clock, Options options)
    : source_(source), clock_(clock), options_(options) {
  if (options_.recheckCycle < 1) options_.recheckCycle = 1;
}

ProcessCache::Entry* ProcessCache::find(pid_t pid) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), pid,
                             [](const Entry& e, pid_t p) { return e.pid < p; });
  return it != entries_.end() && it->pid == pid ? &*it : nullptr;
}

bool ProcessCache::needsReading(const Entry& old, const ListedProcess& now,
                                const std::vector<ListedProcess>& listing, double clockNow,
                                const Selector& readAgain) const {
  if (now.identity == 0 || old.identity != now.identity) return true;
  if (readAgain && readAgain(old.info)) return true;
  if (clockNow - old.info.startTime < options_.youngSeconds) return true;
  const pid_t parent = old.info.parentPid;
  if (parent > 1) {
    const ListedProcess* listed = findListed(listing, parent);
    const Entry* known = find(parent);
    if (!listed || !known || known->identity != listed->identity) return true;
  }
  return dueInTurn(old);
}

bool ProcessCache::dueInTurn(const Entry& e) const {
  // Kernel threads never exec; zombies never will again.
  if (e.info.kernelThread || e.info.state == 'Z') return false;
  const auto cycle = static_cast<std::uint64_t>(options_.recheckCycle);
  return static_cast<std::uint64_t>(e.pid) % cycle == turns_ % cycle;
}

std::optional<ProcessCache::Entry> ProcessCache::read(const ListedProcess& listed, Entry* known) {
  // A held status belongs to the process it was opened on: under a new
  // identity the id names another process, which is read through the source.
  std::unique_ptr<ProcessStatusReader> held;
  if (known && known->held) {
    held = std::move(known->held);
    --held_;
    if (known->identity != listed.identity) held.reset();
  }
  ++counts_.statusReads;
  Expected<ProcessInfo> info = held ? (++counts_.heldReads, held->read()) : source_.info(listed.pid);
  if (!info) return std::nullopt;  // it went away after the listing
  Entry e;
  if (known && sameProgram(known->info, *info)) {
    e.arguments = std::move(known->arguments);
    e.executable = std::move(known->executable);
  }
  e.pid = listed.pid;
  e.identity = listed.identity;
  e.info = std::move(*info);
  if (e.info.hasTerminal()) {
    if (!held && held_ < options_.maxHeldOpen) held = source_.openStatus(listed.pid);
    if (held) {
      e.held = std::move(held);
      ++held_;
    }
  }
  return e;
}

void ProcessCache::update(const Selector& readAgain) {
  const std::vector<ListedProcess> listing = source_.listProcesses();
  const double clockNow = clock_.now();
  std::lock_guard lock(mutex_);
  ++updates_;
  ++turns_;
  ++counts_.listings;
  listedAt_ = clockNow;
  std::vector<Entry> next;
  next.reserve(listing.size());
  auto old = entries_.begin();
  for (const ListedProcess& listed : listing) {
    while (old != entries_.end() && old->pid < listed.pid) ++old;
    Entry* known = old != entries_.end() && old->pid == listed.pid ? &*old : nullptr;
    if (known && !needsReading(*known, listed, listing, clockNow, readAgain)) {
      next.push_back(std::move(*known));
      continue;
    }
    if (auto e = read(listed, known)) next.push_back(std::move(*e));
  }
  // What was not carried over closes with the old entries.
  for (const Entry& e : entries_) {
    if (e.held) --held_;
  }
  entries_.swap(next);
}

bool ProcessCache::refreshKnown(const Selector& readAgain, const std::vector<pid_t>& watched) {
  std::lock_guard lock(mutex_);
  if (updates_ == 0) return false;
  ++turns_;
  const double clockNow = clock_.now();
  for (Entry& e : entries_) {
    const bool young = clockNow - e.info.startTime < options_.youngSeconds;
    if (!(readAgain && readAgain(e.info)) && !young && !dueInTurn(e)) continue;
    const double started = e.info.startTime;
    // Under the kept identity: a held status fails once its process is gone,
    // while a status read through the source may be of a process that took
    // the id since, which another start time gives away.
    std::optional<Entry> fresh = read({e.pid, e.identity}, &e);
    if (!fresh) return false;  // gone: the next listing drops it
    const bool same = fresh->info.startTime == started;
    e = std::move(*fresh);  // kept either way, so the held count stays right
    if (!same) return false;
  }
  for (pid_t pid : watched) {
    std::optional<std::vector<pid_t>> now = source_.childrenWithoutScan(pid);
    if (!now) return false;
    std::vector<pid_t> kept;
    for (const Entry& e : entries_) {
      if (e.info.parentPid == pid && e.pid != pid) kept.push_back(e.pid);
    }
    if (*now != kept) return false;
  }
  return true;
}

double ProcessCache::listedAt() const {
  std::lock_guard lock(mutex_);
  return listedAt_;
}

ProcessCache::Counts ProcessCache::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

std::vector<pid_t> ProcessCache::allPids() const {
  std::lock_guard lock(mutex_);
  std::vector<pid_t> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.pid);
  return out;
}

std::vector<ListedProcess> ProcessCache::listProcesses() const {
  std::lock_guard lock(mutex_);
  std::vector<ListedProcess> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back({e.pid, e.identity});
  return out;
}

Expected<ProcessInfo> ProcessCache::info(pid_t pid) const {
  {
    std::lock_guard lock(mutex_);
    if (const Entry* e = find(pid)) return e->info;
  }
  return source_.info(pid);
}

Expected<std::vector<std::string>> ProcessCache::arguments(pid_t pid) const {
  std::lock_guard lock(mutex_);
  Entry* e = find(pid);
  if (e && e->arguments) return *e->arguments;
  ++counts_.argumentReads;
  auto args = source_.arguments(pid);
  // Failures are not kept: a refusal may be passing, and a process that is
  // gone leaves the next listing anyway.
  if (args && e && (!args->empty() || keepsEmptyArguments(e->info))) e->arguments = *args;
  return args;
}

Expected<std::string> ProcessCache::keptText(pid_t pid, std::optional<std::string> Entry::*slot,
                                             std::int64_t Counts::*counter,
                                             Expected<std::string> (ProcessTable::*read)(pid_t) const) const {
  std::lock_guard lock(mutex_);
  Entry* e = find(pid);
  if (e && e->*slot) return *(e->*slot);
  ++(counts_.*counter);
  auto text = (source_.*read)(pid);
  if (text && e) e->*slot = *text;
  return text;
}

Expected<std::string> ProcessCache::executablePath(pid_t pid) const {
  return keptText(pid, &Entry::executable, &Counts::executableReads, &ProcessTable::executablePath);
}

Expected<std::string> ProcessCache::currentDirectory(pid_t pid) const {
  return keptText(pid, &Entry::folder, &Counts::folderReads, &ProcessTable::currentDirectory);
}

Expected<std::vector<std::string>> ProcessCache::environment(pid_t pid) const {
  return source_.environment(pid);
}

std::vector<pid_t> ProcessCache::children(pid_t pid) const {
  std::vector<pid_t> out;
  if (pid <= 0) return out;
  {
    std::lock_guard lock(mutex_);
    if (find(pid)) {
      for (const Entry& e : entries_) {
        if (e.info.parentPid == pid && e.pid != pid) out.push_back(e.pid);
      }
      return out;
    }
  }
  return source_.children(pid);
}

}  // namespace gp
