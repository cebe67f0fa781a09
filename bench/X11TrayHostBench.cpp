// What the tray item costs its host: XFCE's panel with its status-notifier
// plugin on a display, window manager and session bus of the bench's own,
// our application in this process with ten sessions of which range(0) are
// at work (the capsule's pulse). Counted apart: this process (the app), all
// of the panel's processes, the X server, the NewIcon signals a second the
// panel hears and the app's wake-ups a second. While a row works the
// capsule's pulse steps on at the controller's tick, as in the program;
// range(1) rows wait for their user besides. The app's CPU is counted over
// the loop alone: reading the other processes' times scans /proc, which on a
// busy machine costs more than the idle app. Goals: the picture changes only
// when the item's look does (none while nothing works) and at most four
// times a second while a pulse runs. The windows are GP_BENCH_WINDOW seconds
// (default 10).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/AppController.h"
#include "bench/AppBenchSupport.h"
#include "bench/BenchDesktop.h"
#include "bench/ShellBenchSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/Process.h"
#include "platform/x11/X11Tray.h"
#include "tests/x11/TestServers.h"
#include "tests/x11/XfcePanelConfig.h"
#include "tests/support/SessionBusAt.h"

namespace {

using namespace gp;

constexpr const char* kXfconfd = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

// CPU seconds of every process in the group (the panel and its plugins' wrappers).
double groupCpu(pid_t group) {
  double seconds = 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  while (dirent* e = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    const size_t close = all.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(all.substr(close + 2));
    std::string state;
    long ppid = 0, pgrp = 0;
    fields >> state >> ppid >> pgrp;
    if (pgrp != group) continue;
    std::string skip;
    for (int i = 0; i < 8; ++i) fields >> skip;  // session … cmajflt
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    seconds += (utime + stime) / double(::sysconf(_SC_CLK_TCK));
  }
  ::closedir(proc);
  return seconds;
}

// The panel's programs, each in a process group of its own, stopped with it.
struct Host {
  std::vector<pid_t> groups;
  std::string home;
  ~Host() {
    for (pid_t g : groups) {
      ::kill(-g, SIGTERM);
      (void)waitFor(g, 5);
    }
    if (!home.empty()) (void)files::removeTree(home);
  }
  pid_t run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    SpawnOptions options;
    options.input = options.output = StdStream::Null;
    options.newProcessGroup = true;
    auto pid = spawn(argv, &env, options);
    if (!pid) return -1;
    groups.push_back(*pid);
    return *pid;
  }
};

int countLines(const std::string& path, const std::string& holding) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (line.find(holding) != std::string::npos) ++n;
  return n;
}

void BM_X11TrayHost(benchmark::State& state) {
  for (const char* program : {"/usr/bin/xfce4-panel", kXfconfd, "/usr/bin/dbus-monitor"})
    if (::access(program, X_OK) != 0) {
      state.SkipWithError("the panel is not installed (scripts/setup installs it)");
      return;
    }
  bench::BenchDesktop d({.windowManager = true});
  auto bus = x11test::PrivateBus::start(x11test::PrivateBus::Services::Installed);
  if (!d.app || !bus) {
    state.SkipWithError("no display or bus");
    return;
  }
  Host host;
  char made[] = "/tmp/gp-bench-tray-XXXXXX";
  if (!::mkdtemp(made)) return;
  host.home = made;
  const std::string channels = host.home + "/config/xfce4/xfconf/xfce-perchannel-xml";
  (void)files::makeDirs(channels);
  (void)files::writeAtomic(channels + "/xfce4-panel.xml", x11test::xfcePanelConfig("sntray", 28));
  const std::vector<std::string> env = {"DISPLAY=" + d.display->name, "HOME=" + host.home,
                                        "XDG_CONFIG_HOME=" + host.home + "/config",
                                        "DBUS_SESSION_BUS_ADDRESS=" + bus->address, "PATH=/usr/bin:/bin"};
  host.run({kXfconfd}, env);
  const pid_t panel = host.run({"/usr/bin/xfce4-panel"}, env);
  const std::string signals = host.home + "/signals.log";
  host.run({"/bin/sh", "-c",
            "exec dbus-monitor --address \"$0\" \"type='signal',member='NewIcon'\" > \"$1\"", bus->address, signals},
           env);

  const int working = int(state.range(0)), waiting = int(state.range(1));
  bench::BenchShell shell(*d.app, d.loop, d.clock.wall(), 10);
  for (size_t i = 0; i < shell.rows.size(); ++i)
    shell.rows[i].status =
        statusOrIdle(int(i) < working ? "working" : int(i) < working + waiting ? "needs" : "idle");
  shell.model.update(shell.rows);
  shell.shell->published(shell.rows);
  // The controller's tick, which runs only while a row works.
  LoopHandle tick;
  if (working > 0)
    tick = d.loop.addTimer(AppController::kTickInterval, true, [&shell] { shell.shell->tick(); });
  auto tray = X11Tray::start(*d.desktop, {test::sessionBusAt(d.loop, bus->address)});
  // The panel takes the item.
  for (int i = 0; i < 200 && !tray->inTray(); ++i) d.loop.runFor(0.1);
  if (!tray->inTray()) {
    state.SkipWithError("the panel never showed the item");
    return;
  }
  d.loop.runFor(2);
  const double window = bench::windowSeconds(10);
  const pid_t xpid = d.display->process->pid();
  for (auto _ : state) {
    const int iconsBefore = countLines(signals, "member=NewIcon");
    const bench::CpuSample server = bench::cpuSample(xpid);
    const double hostCpu = groupCpu(panel);
    const bench::CpuSample app = bench::cpuSample(::getpid());
    const auto start = std::chrono::steady_clock::now();
    d.loop.runFor(window);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bench::CpuSample appAfter = bench::cpuSample(::getpid());
    state.counters["app_cpu_percent"] = bench::cpuSecondsBetween(app, appAfter) / elapsed * 100;
    state.counters["app_wakeups_per_second"] = bench::wakeupsBetween(app, appAfter) / elapsed;
    state.counters["panel_cpu_percent"] = (groupCpu(panel) - hostCpu) / elapsed * 100;
    state.counters["xserver_cpu_percent"] = bench::cpuSecondsBetween(server, bench::cpuSample(xpid)) / elapsed * 100;
    state.counters["new_icons_per_second"] = (countLines(signals, "member=NewIcon") - iconsBefore) / elapsed;
    state.SetIterationTime(window);
  }
  tick.invalidate();
}
BENCHMARK(BM_X11TrayHost)
    ->ArgNames({"working", "waiting"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return gp::bench::runKeepingFrameBuffers(argc, argv); }
