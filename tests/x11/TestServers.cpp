/*
 * Runs helper programs as child processes and ties each one's life to an object whose destructor
 * ends it through stop(). The display and the bus go through ServerProcess::start, which blocks
 * until the child prints its first line, and that line becomes the display name or bus address.
 * Window managers print nothing we read, so they are spawned directly and their start functions
 * return without waiting for them to manage the display. A display has to be started first, since
 * its name is what a window manager is given.
 */
#include "tests/x11/TestServers.h"

#include <poll.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/foundation/Process.h"

namespace gp::x11test {

namespace {
// Reads one byte at a time until a newline, the end of the stream or the deadline. In the last two
// cases it returns what it has gathered, so an empty result means no text came.
std::string readLine(int fd, int timeoutMs) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    // The deadline can pass between the loop's check and this call. A negative timeout would make
    // poll wait forever, hence the floor of 1 ms.
    if (poll(&p, 1, std::max(1, left)) <= 0) continue;
    char c;
    ssize_t n = read(fd, &c, 1);
    if (n <= 0) break;
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

// Asks politely first, then polls 200 times at 10 ms, so a child has about two seconds to end
// before it is killed.
void stop(pid_t pid) {
  // Pid 0 or -1 would signal our own process group or every process we may signal; -1 is also the
  // value before a start.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  // SIGKILL cannot be ignored, so this blocking wait ends, and it reaps the child so no zombie
  // stays.
  waitpid(pid, nullptr, 0);
}
}  // namespace

std::unique_ptr<ServerProcess> ServerProcess::start(const std::vector<std::string>& argv,
                                                    const std::vector<std::string>* env) {
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Pipe;
  options.error = StdStream::Null;
  options.newProcessGroup = true;
  auto child = gp::start(argv, env, options);
  if (!child) return nullptr;
  auto p = std::unique_ptr<ServerProcess>(new ServerProcess());
  // Set before the read: if no line comes, the early return destroys p, and its destructor stops
  // the child.
  p->pid_ = child->pid;
  p->line_ = readLine(child->stdoutFd, 10000);
  close(child->stdoutFd);
  if (p->line_.empty()) return nullptr;
  return p;
}

ServerProcess::~ServerProcess() { stop(pid_); }

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(int width, int height, const std::vector<std::string>& options) {
  // With -displayfd 1 the server picks the display and writes its number to standard output, so a
  // line "5" becomes the name ":5". -noreset keeps the server from resetting when its last client
  // leaves.
  std::vector<std::string> argv = {"Xvfb", "-displayfd", "1", "-screen", "0",
                                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                   "tcp", "-noreset", "+extension", "RANDR"};
  argv.insert(argv.end(), options.begin(), options.end());
  auto process = ServerProcess::start(argv);
  if (!process) return nullptr;
  auto d = std::make_unique<VirtualDisplay>();
  d->name = ":" + process->line();
  d->process = std::move(process);
  return d;
}

std::unique_ptr<PrivateBus> PrivateBus::start(Services services) {
  std::vector<std::string> argv = {"dbus-daemon", "--nofork", "--nopidfile", "--print-address=1"};
  std::string config;
  if (services == Services::Installed) {
    argv.insert(argv.begin() + 1, "--session");
  } else {
    // The session bus's rules without its service folders.
    // mkstemp, not the pid: tests in process views of their own share /tmp
    // and the same small pids.
    std::string name = "/tmp/gp-test-bus-XXXXXX";
    // mkstemp creates the file and fills in the X's in place, so name now holds the real path.
    int fd = ::mkstemp(name.data());
    if (fd < 0) return nullptr;
    ::close(fd);
    config = name;
    // The temporary stream is closed at the end of this statement, so the whole file is written
    // before the daemon starts.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                             "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                             "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                             "</busconfig>\n";
    argv.insert(argv.begin() + 1, "--config-file=" + config);
  }
  auto process = ServerProcess::start(argv);
  if (!config.empty()) ::unlink(config.c_str());  // read at start
  if (!process) return nullptr;
  auto b = std::make_unique<PrivateBus>();
  b->address = process->line();
  b->process = std::move(process);
  return b;
}

std::unique_ptr<WindowManager> WindowManager::start(const std::string& display) {
  std::vector<std::string> env = {"DISPLAY=" + display, "HOME=/tmp", "PATH=/usr/bin:/bin"};
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  options.newProcessGroup = true;
  auto pid = spawn({"openbox", "--sm-disable"}, &env, options);
  if (!pid) return nullptr;
  auto wm = std::make_unique<WindowManager>();
  wm->pid = *pid;
  return wm;
}

std::unique_ptr<WindowManager> WindowManager::startXfwm4(const std::string& display, const std::string& bus) {
  // The path tested is the one spawned below, so the check and the run agree whatever PATH says.
  if (::access("/usr/bin/xfwm4", X_OK) != 0) return nullptr;
  std::vector<std::string> env = {"DISPLAY=" + display, "HOME=/tmp", "PATH=/usr/bin:/bin",
                                  "DBUS_SESSION_BUS_ADDRESS=" + bus};
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  options.newProcessGroup = true;
  auto pid = spawn({"/usr/bin/xfwm4", "--sm-client-disable"}, &env, options);
  if (!pid) return nullptr;
  auto wm = std::make_unique<WindowManager>();
  wm->pid = *pid;
  return wm;
}

WindowManager::~WindowManager() { stop(pid); }

}  // namespace gp::x11test
