/*
 * Supplies the answers of a table without cheaper means; the zero tokens make ProcessCache read
 * each process's status at every update.
 */
#include "platform/system/ProcessTable.h"

namespace gp {

std::vector<ListedProcess> ProcessTable::listProcesses() const {
  std::vector<ListedProcess> out;
  for (pid_t pid : allPids()) out.push_back({pid, 0});
  return out;
}

std::unique_ptr<ProcessStatusReader> ProcessTable::openStatus(pid_t) const { return nullptr; }

std::optional<std::vector<pid_t>> ProcessTable::childrenWithoutScan(pid_t) const { return std::nullopt; }

}  // namespace gp
