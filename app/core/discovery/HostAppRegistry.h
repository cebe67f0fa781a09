#pragma once
// Stands in for the desktop's application registry: which executable is which
// application, by desktop id. Entries are either absolute paths,
// matched against a process's executable, or bare names, matched against the
// last component of its executable, of its first argument and its command
// name. The program's entry (or a test) may add or replace entries.
//
// On Linux the defaults map the editors' usual executables to the editors'
// identifiers, and every common terminal emulator and terminal multiplexer to
// the generic terminal (TerminalApp::terminal), since the rows only tell
// "some terminal" from the recognised editors.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

class ProcessTable;

class HostAppRegistry {
 public:
  HostAppRegistry() = default;  // knows nothing
  static HostAppRegistry linuxDefaults();

  // `executable` is an absolute path or a bare name (see above).
  void add(std::string executable, std::string desktopId);
  void remove(const std::string& executable);
  bool empty() const { return byPath_.empty() && byName_.empty(); }

  // The identifier of a running process, or none when it is no known application.
  std::optional<std::string> desktopIdOf(const ProcessTable& table, pid_t pid) const;
  std::optional<std::string> lookup(std::string_view executablePath, std::string_view argv0,
                                    std::string_view command) const;

 private:
  std::optional<std::string> byName(std::string_view name) const;

  std::map<std::string, std::string, std::less<>> byPath_;
  std::map<std::string, std::string, std::less<>> byName_;
};

}  // namespace gp
