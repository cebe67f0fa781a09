/*
 * Turns SIGINT and SIGTERM into reads on a descriptor, so that the stop callback runs as ordinary
 * main loop work.
 */
#include "app/program/StopSignals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/foundation/MainLoop.h"

namespace gp {

StopSignals::StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ < 0) pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::~StopSignals() {
  if (fd_ >= 0) ::close(fd_);
}

LoopHandle StopSignals::watch(MainLoop& loop, std::function<void()> stop) {
  if (fd_ < 0) return {};
  return loop.addFdSource(fd_, [fd = fd_, stop = std::move(stop)] {
    signalfd_siginfo info;
    // The loop drains the descriptor until the non-blocking read fails, so two signals pending
    // together give one stop().
    while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    stop();
  });
}

}  // namespace gp
