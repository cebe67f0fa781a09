#pragma once
// Finds the terminal of the session a hook runs for. Hooks run without a
// controlling terminal (through an intermediate shell whose parent is the
// session), so the parent chain is walked up to the first process that has
// one. The name is the one session discovery uses: the device's path below
// /dev without slashes ("pts3").
#include <sys/types.h>

#include <string>

#include "platform/system/TerminalNames.h"

namespace gp::hook {

class TerminalFinder {
 public:
  explicit TerminalFinder(std::string procRoot = "/proc", std::string devRoot = "/dev");

  // Empty when no process up the chain (from `start` itself, at most
  // kMaxHops steps) has a terminal, or its terminal has no name.
  std::string terminalOf(pid_t start) const;

  static constexpr int kMaxHops = 64;

 private:
  std::string procRoot_;
  TerminalNames names_;
};

}  // namespace gp::hook
