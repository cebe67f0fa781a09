#pragma once
// A real program started as the leader of a new session on a fresh
// pseudo-terminal, for tests about processes. Killed with its whole process
// group and reaped when the object goes.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace gp::test {

class PtyProcess {
 public:
  // `argv[0]` is what the program sees; `program` is what runs.
  PtyProcess(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
             const std::vector<std::string>& env);
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& terminalPath() const { return terminal_; }  // "/dev/pts/N"
  // Types `text` on the terminal (the program reads it as its input; no echo).
  bool send(const std::string& text);

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string terminal_;
};

// Calls `ready` every few milliseconds until it returns true or `seconds` pass.
bool waitFor(double seconds, const std::function<bool()>& ready);

}  // namespace gp::test
