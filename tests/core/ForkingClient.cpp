#include "tests/core/ForkingClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Files.h"
#include "platform/system/ProcStat.h"
#include "platform/system/ProcTable.h"

namespace gp::test {

ForkingClient::ForkingClient(const std::string& claude, const std::string& cwd,
                             const std::vector<std::string>& env, std::string work)
    : claude_(claude),
      work_(std::move(work)),
      pty_(claude, {claude, "-c", "while read -r cmd; do eval \"$cmd\"; done"}, cwd, env) {}

std::string ForkingClient::tty() const { return terminalNameFromPath(pty_.terminalPath()); }

std::vector<pid_t> ForkingClient::fork(const std::vector<std::string>& commands) {
  const std::size_t first = children_.size();
  std::string line;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string gate = files::joinPath(work_, "go-" + std::to_string(pid()) + "-" + std::to_string(first + i));
    if (::mkfifo(gate.c_str(), 0600) != 0) return {};
    // A subshell is a fork of the client that runs the builtin `read`, so
    // it stays unexec'd until its pipe is written.
    line += "(read -r x < '" + gate + "'; exec " + commands[i] + ") & ";
  }
  const std::string marker = files::joinPath(work_, "forked-" + std::to_string(pid()) + "-" + std::to_string(++batches_));
  if (!pty_.send(line + ": > '" + marker + "'\n")) return {};
  ProcTable table;
  std::vector<pid_t> fresh;
  const bool ready = waitFor(10, [&] {
    if (!files::exists(marker)) return false;
    fresh.clear();
    for (pid_t child : table.children(pid())) {
      bool known = false;
      for (pid_t c : children_) known = known || c == child;
      auto info = table.info(child);
      if (!known && info && info->forkedWithoutExec) fresh.push_back(child);
    }
    return fresh.size() == commands.size();
  });
  if (!ready) return {};
  children_.insert(children_.end(), fresh.begin(), fresh.end());
  return fresh;
}

bool ForkingClient::release(std::size_t index) {
  if (index >= children_.size()) return false;
  const std::string gate = files::joinPath(work_, "go-" + std::to_string(pid()) + "-" + std::to_string(index));
  // The child may not have opened its end yet: until it has, there is no
  // reader and a write end that would not block cannot be opened.
  int fd = -1;
  if (!waitFor(10, [&] { return (fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; })) return false;
  const bool written = ::write(fd, "go\n", 3) == 3;
  ::close(fd);
  if (!written) return false;
  ProcTable table;
  const pid_t child = children_[index];
  return waitFor(10, [&] {
    auto info = table.info(child);
    auto args = table.arguments(child);
    return info && !info->forkedWithoutExec && args && !args->empty();
  });
}

}  // namespace gp::test
