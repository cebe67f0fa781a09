/*
 * Makes folders and files for tests and runs a real child process, on a new terminal if asked. The
 * constructor returns once the program has started or failed to start. After that killOnly leaves
 * a zombie to look at, while kill, which the destructor also calls, reaps it.
 */
#include "SystemTestSupport.h"
#include "tests/support/CStrings.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace gp::test {

// For "/a/b" this makes "/a", then "/a/b"; folders that already exist are left as they are.
void makeDirs(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
  }
}

void writeFile(const std::string& path, const std::string& content) {
  makeDirs(path.substr(0, path.rfind('/')));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

void appendText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::app) << text; }

Child::Child(const Options& options) {
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> env = options.env;
  std::vector<char*> argvp = gp::test::cStrings(argv);
  std::vector<char*> envp = gp::test::cStrings(env);
  if (options.onNewTerminal) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    terminal_ = ::ptsname(master_);
  }
  // Closed on exec: end of file on the read side means the program is running.
  int sync[2];
  if (::pipe2(sync, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only async-signal-safe calls from here on.
    ::close(sync[0]);
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    // A new session has no terminal, so the first one its leader opens becomes the controlling
    // one.
    if (options.onNewTerminal) {
      ::setsid();
      int tty = ::open(terminal_.c_str(), O_RDWR);  // the session's controlling terminal
      if (tty < 0) ::_exit(126);
      ::dup2(tty, 0);
      ::dup2(tty, 1);
      ::dup2(tty, 2);
      if (tty > 2) ::close(tty);
    }
    // Both processes go on to the same execve, and the pipe reaches end of file only when both
    // have let go of it, so the new group exists by then.
    if (options.backgroundGrandchild) {
      pid_t g = ::fork();
      if (g == 0) ::setpgid(0, 0);
    }
    ::execve(options.program.c_str(), argvp.data(), envp.data());
    ::_exit(127);
  }
  ::close(sync[1]);
  char c;
  while (::read(sync[0], &c, 1) < 0 && errno == EINTR) {
  }
  ::close(sync[0]);
}

bool Child::send(const std::string& text) {
  if (master_ < 0) return false;
  return ::write(master_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void Child::killOnly() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // Waits for the exit but leaves the process unreaped.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

void Child::kill() {
  // Once reaped, the id may belong to another process and must not be signalled again.
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

Child::~Child() {
  kill();
  if (master_ >= 0) ::close(master_);
}

}  // namespace gp::test
