#pragma once
// A stand-in for the client on a terminal of its own that forks children the
// way the client does for its hook and tool commands: bash under the name
// "claude", running what is typed on its terminal. Each child is forked
// first and waits on a pipe before its exec, so a test sees it as the client
// does not mean it to be seen: the client's name, arguments and terminal, not
// yet exec'd. Killed with its children when the object goes.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/core/PtyProcess.h"

namespace gp::test {

class ForkingClient {
 public:
  // `claude` is the path to run it under (a link to bash named "claude");
  // `work` a folder for its pipes.
  ForkingClient(const std::string& claude, const std::string& cwd, const std::vector<std::string>& env,
                std::string work);

  bool started() const { return pty_.started(); }
  pid_t pid() const { return pty_.pid(); }
  std::string tty() const;  // "pts3"
  const std::string& program() const { return claude_; }

  // Forks one child for each command line, each waiting before it execs the
  // command (`exec` is put in front of it); returns their pids, in order,
  // once all of them have forked. Empty when they could not be told.
  std::vector<pid_t> fork(const std::vector<std::string>& commands);
  // Lets the child forked for fork()'s command `index` exec, and waits until
  // it has (its arguments are no longer the client's). False on a timeout.
  bool release(std::size_t index);

 private:
  std::string claude_, work_;
  PtyProcess pty_;
  std::vector<pid_t> children_;
  int batches_ = 0;
};

}  // namespace gp::test
