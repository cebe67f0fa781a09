/*
 * Runs a program on its own pseudo-terminal and polls conditions against a time limit. The
 * constructor opens the terminal pair and forks, keeping the master end for send to write to. The
 * destructor kills and reaps the child, then closes that end.
 */
#include "tests/core/PtyProcess.h"

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace gp::test {

PtyProcess::PtyProcess(const std::string& program, const std::vector<std::string>& argv,
                       const std::string& cwd, const std::vector<std::string>& env) {
  int slave = -1;
  char name[256] = {0};
  if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
  terminal_ = name;
  struct termios mode {};
  if (::tcgetattr(slave, &mode) == 0) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // nobody reads the echo back
    ::tcsetattr(slave, TCSANOW, &mode);
  }
  // Everything the child needs is built before fork: only async-signal-safe calls after it.
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // A failed fork leaves pid_ at -1, so started() is false; a failed exec shows only as exit
  // status 127.
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(master_);
    if (::login_tty(slave) != 0) ::_exit(126);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), args.data(), envp.data());
    ::_exit(127);
  }
  ::close(slave);
}

PtyProcess::~PtyProcess() {
  // Until the child has run login_tty no group bears its pid, so the direct kill must back up the
  // group one.
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);  // the session leader's group holds its children too
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
}

bool PtyProcess::send(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may be partial: if 4 of 10 bytes go, the next starts at offset 4 with 6 left.
    ssize_t n = ::write(master_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool waitFor(double seconds, const std::function<bool()>& ready) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so it runs once even with zero seconds.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace gp::test
