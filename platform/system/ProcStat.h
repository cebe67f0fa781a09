#pragma once
// The fields of a process's one-line status record that the process table
// uses, and the decoding of its terminal device number.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

struct ProcStat {
  pid_t pid = 0;
  std::string command;        // the short command name, as the kernel keeps it
  char state = '?';
  pid_t parentPid = 0;
  pid_t processGroup = 0;
  pid_t session = 0;
  std::uint32_t terminalDevice = 0;  // 0 when the process has no controlling terminal
  pid_t terminalForegroundGroup = -1;  // -1 when there is no terminal
  std::uint64_t flags = 0;           // the kernel's task flags
  std::uint64_t startTicks = 0;      // clock ticks after boot
};

// Parses a status line. The command name sits in parentheses and may itself
// hold spaces and parentheses, so the fields are counted from the last ')'.
// Returns nullopt for anything that does not have all the fields read here.
std::optional<ProcStat> parseProcStat(std::string_view line);

// Splits the kernel's packed device number (as the status line gives it).
unsigned deviceMajor(std::uint32_t device);
unsigned deviceMinor(std::uint32_t device);
std::uint32_t encodeDevice(unsigned major, unsigned minor);

// For a pseudo-terminal the number below /dev/pts, computed from the device
// number alone; nullopt for any other device.
std::optional<unsigned> pseudoTerminalNumber(std::uint32_t device);

// The name a terminal goes by: its path below /dev with the slashes removed
// ("/dev/pts/3" is "pts3"); empty for a path outside /dev.
std::string terminalNameFromPath(std::string_view path);

}  // namespace gp
