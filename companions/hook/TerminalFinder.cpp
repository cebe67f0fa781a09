/*
 * Climbs from a process to its parents through their stat files until one reports a terminal,
 * whose device number names_ turns into a name. A stat file that can't be read or parsed ends the
 * climb with an empty result.
 */
#include "companions/hook/TerminalFinder.h"

#include "platform/system/ProcFiles.h"
#include "platform/system/ProcStat.h"

namespace gp::hook {

// Members are initialised in declaration order: procRoot_ must stay declared before names_, or it
// would copy a string already moved from.
TerminalFinder::TerminalFinder(std::string procRoot, std::string devRoot)
    : procRoot_(procRoot), names_(std::move(devRoot), std::move(procRoot)) {}

std::string TerminalFinder::terminalOf(pid_t start) const {
  pid_t pid = start;
  for (int hop = 0; hop < kMaxHops && pid > 0; ++hop) {
    auto text = procfs::readBounded(procRoot_ + "/" + std::to_string(pid) + "/stat", 4096);
    if (!text) return {};
    auto st = parseProcStat(text->data);
    if (!st) return {};
    // Device numbers of all ones mean "none" on some kernels, as 0 does.
    if (st->terminalDevice != 0 && st->terminalDevice != 0xffffffffu) return names_.nameFor(st->terminalDevice, pid);
    if (st->parentPid == pid) return {};
    pid = st->parentPid;
  }
  return {};
}

}  // namespace gp::hook
