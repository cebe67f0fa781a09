// Starting children with posix_spawn, and the small queries around them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Process.h"

// The environment handed to the child when the caller of start() gives none.
extern char** environ;

namespace gp {
namespace {

// Pipe ends are created close-on-exec and above the standard descriptors,
// so only the dup2 into 0-2 reaches the child.
bool makePipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (fds[i] > 2) continue;
    // If this process runs with a standard descriptor closed, pipe2 may return a number from 0 to
    // 2, which a later redirection in the child would overwrite. A failed move leaves -1 here,
    // caught below.
    const int moved = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
    ::close(fds[i]);
    fds[i] = moved;
  }
  if (fds[0] < 0 || fds[1] < 0) {
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
    return false;
  }
  return true;
}

// Collects the set-up for one launch and owns its descriptors until finish() hands the parent's
// ends over. Calls go stream(), options(), launch(), finish(); when start() returns early on an
// error, the destructor closes whatever pipe ends are still held.
class Spawner {
 public:
  Spawner() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attr_);
  }
  ~Spawner() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attr_);
    for (int fd : parentEnds_) if (fd >= 0) ::close(fd);
    for (int fd : childEnds_) if (fd >= 0) ::close(fd);
  }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;

  // Sets up standard stream `target` (0-2); errno-style code on failure.
  int stream(int target, StdStream mode) {
    switch (mode) {
      case StdStream::Inherit: return 0;
      case StdStream::Null:
        return ::posix_spawn_file_actions_addopen(&actions_, target, "/dev/null",
                                                  target == 0 ? O_RDONLY : O_WRONLY, 0);
      case StdStream::Pipe: {
        int fds[2];
        // A failure must not come back as 0, which the caller takes for success.
        if (!makePipe(fds)) return errno ? errno : EMFILE;
        // The child reads from its standard input and writes to the other two, so the ends swap
        // for target 0.
        const int childEnd = target == 0 ? fds[0] : fds[1];
        childEnds_[target] = childEnd;
        parentEnds_[target] = target == 0 ? fds[1] : fds[0];
        return ::posix_spawn_file_actions_adddup2(&actions_, childEnd, target);
      }
    }
    return EINVAL;
  }

  int options(const SpawnOptions& o) {
    if (!o.workingDirectory.empty()) {
      if (int rc = ::posix_spawn_file_actions_addchdir_np(&actions_, o.workingDirectory.c_str())) {
        return rc;
      }
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    if (o.closeOtherDescriptors) {
      // File actions run in the order they were added. This one must follow those of stream(), or
      // the pipe ends would be closed before they are duplicated onto 0-2.
      if (int rc = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return rc;
    }
#endif
    // Start from a clean slate whatever this thread blocks or ignores.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attr_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Exec resets caught signals by itself but keeps ignored ones ignored, so a child of a process
    // that ignores SIGPIPE would inherit that without this list.
    for (int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                    SIGALRM, SIGTSTP, SIGTTIN, SIGTTOU}) {
      sigaddset(&defaults, sig);
    }
    ::posix_spawnattr_setsigdefault(&attr_, &defaults);
    if (o.newProcessGroup) {
      // Group 0 means a new group whose id is the child's own pid.
      flags |= POSIX_SPAWN_SETPGROUP;
      ::posix_spawnattr_setpgroup(&attr_, 0);
    }
    return ::posix_spawnattr_setflags(&attr_, flags);
  }

  int launch(pid_t* pid, char* const* argv, char* const* envp) {
    const bool path = std::strchr(argv[0], '/') != nullptr;
    return path ? ::posix_spawn(pid, argv[0], &actions_, &attr_, argv, envp)
                : ::posix_spawnp(pid, argv[0], &actions_, &attr_, argv, envp);
  }

  // After a successful launch: the child has its ends, the parent keeps its own.
  ChildProcess finish(pid_t pid) {
    // While the parent held a write end of the child's output, reading that pipe would never reach
    // end of file.
    for (int& fd : childEnds_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
    ChildProcess c{pid, parentEnds_[0], parentEnds_[1], parentEnds_[2]};
    // Ownership has passed to the caller, so the destructor must find nothing to close.
    parentEnds_[0] = parentEnds_[1] = parentEnds_[2] = -1;
    return c;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
  int parentEnds_[3] = {-1, -1, -1};
  int childEnds_[3] = {-1, -1, -1};
};

bool holdsNul(const std::string& s) { return s.find('\0') != std::string::npos; }

// The pointers refer into the given strings, which must stay alive and unchanged until the launch.
// The closing null ends the array, as exec expects.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

Expected<ChildProcess> start(const std::vector<std::string>& argv,
                             const std::vector<std::string>* env, const SpawnOptions& options) {
  if (argv.empty() || argv[0].empty()) return makeError("no program to start", EINVAL);
  for (const auto& a : argv) {
    // The child receives C strings, so an argument would be cut off at the NUL.
    if (holdsNul(a)) return makeError("argument holds a NUL byte", EINVAL);
  }
  if (env) {
    for (const auto& e : *env) {
      // "A=" passes, while "A" and "=b" are refused. An empty entry already fails the search for
      // '=', so front() is not called on it.
      if (holdsNul(e) || e.find('=') == std::string::npos || e.front() == '=') {
        return makeError("malformed environment entry", EINVAL);
      }
    }
  }
  Spawner spawner;
  const StdStream modes[3] = {options.input, options.output, options.error};
  for (int fd = 0; fd < 3; ++fd) {
    if (int rc = spawner.stream(fd, modes[fd])) {
      return makeError(std::string("cannot set up the child's streams: ") + std::strerror(rc), rc);
    }
  }
  if (int rc = spawner.options(options)) {
    return makeError(std::string("cannot prepare the child: ") + std::strerror(rc), rc);
  }
  auto args = pointers(argv);
  std::vector<char*> envp;
  if (env) envp = pointers(*env);
  pid_t pid = -1;
  if (int rc = spawner.launch(&pid, args.data(), env ? envp.data() : environ)) {
    return makeError("cannot start " + argv[0] + ": " + std::strerror(rc), rc);
  }
  return spawner.finish(pid);
}

Expected<pid_t> spawn(const std::vector<std::string>& argv, const std::vector<std::string>* env,
                      const SpawnOptions& options) {
  if (options.input == StdStream::Pipe || options.output == StdStream::Pipe ||
      options.error == StdStream::Pipe) {
    return makeError("spawn() hands out no pipes; use start()", EINVAL);
  }
  auto child = start(argv, env, options);
  if (!child) return child.error();
  // With Pipe ruled out above, the descriptors in the result are all -1 and dropping them leaks
  // nothing.
  return child->pid;
}

int probe(pid_t pid) {
  if (pid <= 0) return ESRCH;  // 0 and negatives would address whole groups
  // Signal 0 delivers nothing; kill() only checks that the process exists and may be signalled.
  return ::kill(pid, 0) == 0 ? 0 : errno;
}

int exitCodeFromWaitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL (9) gives 137, the form shells use. A status that is neither an exit
  // nor a death by signal gives -1.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace gp
