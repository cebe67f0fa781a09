#pragma once
// Starting, waiting for and stopping child processes. Programs are started
// directly from an argument vector (posix_spawn); nothing is ever passed
// through a shell unless the caller runs one itself. A time-out waits on the
// real monotonic clock: these functions own the waiting.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

struct ProcessResult {
  int exitCode = -1;      // the child's exit status; -1 when a signal ended it
  int signal = 0;         // the signal that ended it, else 0
  bool timedOut = false;  // it outlived the time-out and was killed
  std::string out, err;   // what it wrote, up to RunOptions::outputCap each
  bool outputTruncated = false;
};

// Where a child's standard stream goes.
enum class StdStream {
  Inherit,  // ours
  Null,     // /dev/null
  Pipe,     // a pipe whose other end the parent gets (start() only)
};

struct SpawnOptions {
  StdStream input = StdStream::Inherit;
  StdStream output = StdStream::Inherit;
  StdStream error = StdStream::Inherit;
  std::string workingDirectory;  // "" = ours
  // Its own process group, so that stopping it stops what it started.
  bool newProcessGroup = false;
  // Descriptors other than 0-2 are not handed down, even ones opened
  // elsewhere without close-on-exec.
  bool closeOtherDescriptors = true;
};

// A started child. The pipe ends (-1 when not a pipe) belong to the caller.
struct ChildProcess {
  pid_t pid = -1;
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
};

// argv[0] is the program: a path when it holds '/', else looked up in PATH.
// env: "NAME=value" entries for the child; nullptr passes ours on.
Expected<ChildProcess> start(const std::vector<std::string>& argv,
                             const std::vector<std::string>* env = nullptr,
                             const SpawnOptions& options = {});

// start() for a child whose streams need no pipes (Pipe is an error here).
Expected<pid_t> spawn(const std::vector<std::string>& argv,
                      const std::vector<std::string>* env = nullptr,
                      const SpawnOptions& options = {});

struct RunOptions {
  std::string workingDirectory;
  std::size_t outputCap = 16u << 20;  // per stream; the rest is read and dropped
  double killGrace = 1.0;  // seconds between the polite and the forced stop
};

// Starts the program in its own process group, feeds it stdinData (its
// standard input is /dev/null when that is empty), collects its output and
// waits for it to exit. Past timeoutSeconds the group gets SIGTERM, then
// SIGKILL after the grace; the result says timedOut. Output still held by a
// descendant that outlives the child is not waited for.
Expected<ProcessResult> run(const std::vector<std::string>& argv,
                            const std::vector<std::string>* env, double timeoutSeconds,
                            std::string_view stdinData = {}, const RunOptions& options = {});

// Waits for a child of this process to exit and reaps it. Returns its exit
// status, or 128 + the signal number when a signal ended it. Past the
// time-out the child (and its group when it leads one) gets SIGTERM, then
// SIGKILL after killGrace; it is reaped and the error's code is ETIMEDOUT.
Expected<int> waitFor(pid_t pid, double timeoutSeconds, double killGrace = 1.0);

// kill(pid, 0): 0 when the process exists and may be signalled, else the
// errno (ESRCH: gone; EPERM: exists, owned by someone else). A pid of 0 or
// less names no single process and gives ESRCH.
int probe(pid_t pid);

// A wait status in waitFor's form: exit status, or 128 + signal.
int exitCodeFromWaitStatus(int status);

}  // namespace gp
