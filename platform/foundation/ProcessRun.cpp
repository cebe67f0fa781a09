// Running a child to completion with its output captured.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/ChildWait.h"
#include "platform/foundation/Process.h"

namespace gp {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Sink {
  std::string* text;
  std::size_t cap;
  bool* truncated;
};

// Reads what is there now; closes the descriptor at end of file.
void drain(Fd& fd, const Sink& sink) {
  char buf[16384];
  while (fd.open()) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n > 0) {
      const std::size_t room = sink.cap > sink.text->size() ? sink.cap - sink.text->size() : 0;
      const auto take = std::min(room, static_cast<std::size_t>(n));
      sink.text->append(buf, take);
      if (take < static_cast<std::size_t>(n)) *sink.truncated = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    fd.reset();  // end of file or a read error: nothing more will come
  }
}

// Writes without letting SIGPIPE end this process when the child has
// stopped reading: the signal is held back for this thread and, if the write
// raised it, taken back before it is let through.
ssize_t writeHoldingSigpipe(int fd, const char* data, std::size_t size) {
  sigset_t pipeSet, old, pending;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  ssize_t n;
  do {
    n = ::write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  const int saved = errno;
  if (n < 0 && saved == EPIPE && !wasPending) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

void fillResult(ProcessResult& r, int status) {
  if (WIFSIGNALED(status)) {
    r.exitCode = -1;
    r.signal = WTERMSIG(status);
  } else {
    r.exitCode = WEXITSTATUS(status);
    r.signal = 0;
  }
}

}  // namespace

Expected<ProcessResult> run(const std::vector<std::string>& argv,
                            const std::vector<std::string>* env, double timeoutSeconds,
                            std::string_view stdinData, const RunOptions& options) {
  SpawnOptions so;
  so.input = stdinData.empty() ? StdStream::Null : StdStream::Pipe;
  so.output = StdStream::Pipe;
  so.error = StdStream::Pipe;
  so.workingDirectory = options.workingDirectory;
  so.newProcessGroup = true;
  const auto deadline = detail::deadlineAfter(timeoutSeconds);
  auto child = start(argv, env, so);
  if (!child) return child.error();
  const pid_t pid = child->pid;

  ProcessResult result;
  Fd in(child->stdinFd), out(child->stdoutFd), err(child->stderrFd);
  const Sink outSink{&result.out, options.outputCap, &result.outputTruncated};
  const Sink errSink{&result.err, options.outputCap, &result.outputTruncated};
  const int pidfdRaw = detail::openPidFd(pid);
  Fd pidfd(pidfdRaw);
  std::size_t written = 0;
  detail::WaitOutcome exit;
  int pollError = 0;

  while (!exit.exited) {
    if (!out.open() && !err.open()) {
      // Both streams are closed: only the exit is left to wait for.
      in.reset();
      exit = detail::waitUntil(pid, deadline);
      break;
    }
    pollfd fds[4];
    nfds_t n = 0;
    const auto add = [&](const Fd& fd, short events) {
      if (fd.open()) fds[n++] = pollfd{fd.get(), events, 0};
    };
    add(out, POLLIN);
    add(err, POLLIN);
    add(in, POLLOUT);
    add(pidfd, POLLIN);
    int wait = detail::millisecondsUntil(deadline);
    if (!pidfd.open()) wait = std::min(wait, 20);  // no exit notification: look now and then
    if (::poll(fds, n, wait) < 0 && errno != EINTR) {
      pollError = errno;
      break;
    }

    drain(out, outSink);
    drain(err, errSink);
    if (in.open()) {
      const ssize_t w =
          writeHoldingSigpipe(in.get(), stdinData.data() + written, stdinData.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      if (written == stdinData.size() || (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        in.reset();  // all given, or the child stopped reading
      }
    }
    exit = detail::reapIfExited(pid);
    if (exit.exited || exit.error != 0) break;
    if (detail::millisecondsUntil(deadline) == 0) break;
  }

  if (!exit.exited && exit.error == 0) {
    result.timedOut = pollError == 0;
    exit = detail::stopAndReap(pid, options.killGrace);
  }
  if (pollError != 0) {
    return makeError("cannot watch " + argv[0] + ": " + std::strerror(pollError), pollError);
  }
  // What the child wrote before it ended is in the pipes now; whatever a
  // descendant may still write later is not waited for.
  drain(out, outSink);
  drain(err, errSink);
  if (!exit.exited) {
    return makeError("lost track of " + argv[0] + ": " + std::strerror(exit.error), exit.error);
  }
  fillResult(result, exit.status);
  return result;
}

}  // namespace gp
