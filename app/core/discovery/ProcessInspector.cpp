/*
 * Turns raw process table answers into plain values, with pids below 1 and failed reads becoming
 * empty results instead of errors. The tool shell count is built on top of these: it lists a
 * session's children, tests each one's arguments, then its start time against the clock. No
 * results are kept here, so each call asks the table again.
 */
#include "app/core/discovery/ProcessInspector.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Text.h"
#include "platform/system/ProcessTable.h"
#include "platform/foundation/Files.h"

namespace gp {
namespace {

bool contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

}  // namespace

ProcessInspector::ProcessInspector(const ProcessTable& table, const WallClock& clock)
    : table_(table), clock_(clock) {}

std::vector<std::int32_t> ProcessInspector::allPIDs() const {
  std::vector<std::int32_t> out;
  for (pid_t pid : table_.allPids()) {
    if (pid > 0) out.push_back(static_cast<std::int32_t>(pid));
  }
  return out;
}

std::vector<std::string> ProcessInspector::processArgs(std::int32_t pid) const {
  if (pid <= 0) return {};
  auto args = table_.arguments(pid);
  if (!args) return {};
  std::vector<std::string> out;
  out.reserve(args->size());
  for (std::string& a : *args) {
    if (text::isValidUtf8(a)) out.push_back(std::move(a));
  }
  return out;
}

std::optional<std::string> ProcessInspector::processCWD(std::int32_t pid) const {
  if (pid <= 0) return std::nullopt;
  auto cwd = table_.currentDirectory(pid);
  if (!cwd) return std::nullopt;
  return std::move(*cwd);
}

std::optional<BsdInfo> ProcessInspector::processBSDInfo(std::int32_t pid) const {
  if (pid <= 0) return std::nullopt;
  auto info = table_.info(pid);
  if (!info) return std::nullopt;
  return BsdInfo{static_cast<std::int32_t>(info->parentPid),
                 info->hasTerminal() ? info->terminalName : std::string()};
}

std::optional<double> ProcessInspector::processStartEpoch(std::int32_t pid) const {
  if (pid <= 0) return std::nullopt;
  auto start = table_.startTime(pid);
  if (!start || !std::isfinite(*start)) return std::nullopt;
  return *start;
}

// The program is compared by its last path component and "-c" must be an argument of its own:
// "/bin/zsh -c" followed by a text naming "shell-snapshots/" passes, while "zsh -lc" with the same
// text does not.
bool ProcessInspector::isToolShellCommand(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  std::string_view program = files::baseName(args.front());
  if (program != "zsh" && program != "bash" && program != "sh") return false;
  bool dashC = false;
  for (const std::string& a : args) dashC = dashC || a == "-c";
  if (!dashC) return false;
  bool snapshot = false;
  // The loop goes on after a snapshot is found, because a hook path in a later argument still
  // rejects the command.
  for (const std::string& a : args) {
    if (contains(a, ".claude/hooks/")) return false;
    snapshot = snapshot || contains(a, "shell-snapshots/");
  }
  return snapshot;
}

ToolShells ProcessInspector::runningToolShells(std::int32_t claudePid, double since) const {
  ToolShells out;
  if (claudePid < 1) return out;
  // Read once, so that the children are all measured against the same moment.
  const double now = clock_.now();
  for (pid_t child : table_.children(claudePid)) {
    if (child <= 0) continue;
    if (!isToolShellCommand(processArgs(child))) continue;
    auto start = processStartEpoch(child);
    // Both bounds are strict. With `since` 100 and now 110, a start of 105 counts, 100 does not,
    // and 109.5 is still too young.
    if (!start || !(*start > since) || !(now - *start > 1.0)) continue;
    ++out.count;
    // 0 means none yet, so the first start is taken as it is; a plain minimum would stay at 0.
    out.earliest = out.earliest == 0 ? *start : std::min(out.earliest, *start);
  }
  return out;
}

}  // namespace gp
