#pragma once
// The built program on an X display of its own (Xvfb with openbox, started
// here) beside real xterms, for the benchmarks that measure what it costs as
// its user runs it: two sessions wait, the first one's answer makes the
// program jump to the other's xterm and ring it, and the first one waiting
// again brings a toast beside the ring. Optionally more sessions at work
// with long titles, and the program's main window left open on them (its
// rows' dots wave).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AppBenchSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "tests/support/OwnProcessView.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TerminalClients.h"
#include "tests/x11/TestServers.h"

namespace gp::bench {

using ProbeFrame = x11test::DisplayProbe::Frame;

// Runs the benchmarks the command line names in a process view of their
// own: the program sees only the sessions made here, never one running
// elsewhere on the machine (another's tests among them). False when the
// command line names what is not a benchmark's option.
inline bool runBenchmarksInOwnProcessView(int& argc, char** argv) {
  test::enterOwnProcessView();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return true;
}

// Polls every 10 ms for up to `seconds`.
inline bool waitUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The manager's frame around a client.
inline ProbeFrame managedFrame(x11test::DisplayProbe& probe, uint32_t w) {
  ProbeFrame client = probe.frame(w).value_or(ProbeFrame{});
  auto e = probe.cardinals(w, "_NET_FRAME_EXTENTS");
  if (e.size() != 4) return client;
  return {client.x - static_cast<int>(e[0]), client.y - static_cast<int>(e[2]), client.width + e[0] + e[1],
          client.height + e[2] + e[3]};
}

struct SceneOptions {
  std::string captionDuration = "s5";
  double scale = 1;
  // Sessions at work besides the two the ring and the toast are about,
  // titled at full length; with any, the main window stays open on them.
  int working = 0;
  int screenWidth = 1280, screenHeight = 800;
};

struct ProgramRingScene {
  std::string program = programPath();
  std::unique_ptr<x11test::VirtualDisplay> display;
  std::unique_ptr<x11test::WindowManager> manager;
  std::optional<x11test::DisplayProbe> probe;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::optional<x11test::TerminalClients> clients;
  TempHome home;
  std::optional<FakeSession> answered;
  std::vector<std::unique_ptr<FakeSession>> busy;
  std::optional<x11test::Xterm> session, other;
  std::optional<pid_t> pid;  // the program, once it runs
  std::optional<xcb_window_t> ring;
  ProbeFrame ringFrame;

  // Empty when the scene is up, else what is missing.
  std::string start(const SceneOptions& o) {
    display = x11test::VirtualDisplay::start(o.screenWidth, o.screenHeight);
    manager = display ? x11test::WindowManager::start(display->name) : nullptr;
    if (::access(program.c_str(), X_OK) != 0 || !display || !manager) return "glimmerpod, Xvfb or openbox is missing";
    probe.emplace(display->name);
    // The program sees a screen of `scale` (its resources' Xft.dpi).
    if (o.scale != 1) {
      probe->setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(int(96 * o.scale)) + "\n");
      probe->sync();
    }
    // The manager is up once it names its check window on the root.
    if (!waitUntil([&] { return !probe->cardinals(probe->root(), "_NET_SUPPORTING_WM_CHECK").empty(); }, 10))
      return "openbox did not come up";
    clients.emplace(display->name, *probe, [this] { loop.runFor(0.01); });
    (void)files::makeDirs(home.file(".config/glimmerpod"));
    (void)files::writeAtomic(home.file(".config/glimmerpod/com.glimmerpod.app.json"),
                             R"({"captionDuration":")" + o.captionDuration + R"(","idleAutoJump":false})");
    answered.emplace(home, "work/answered");
    for (int i = 0; i < o.working; ++i) {
      auto s = std::make_unique<FakeSession>(home, "work/project-" + std::to_string(i % 2));
      if (!s->started()) return "a working session did not start";
      s->writeHookFiles(home.dataDir(), "working", longTitle(i));
      busy.push_back(std::move(s));
    }
    const std::string project = home.file("work/ringed");
    (void)files::makeDirs(project);
    // The xterm is left to the first process, so its session's host is found.
    session = clients->xterm(
        "session", 40, 60,
        {"/bin/sh", "-c", "cd '" + project + "' && exec '" + home.claude() + "' -c 'sleep 600 & wait'"}, true);
    other = clients->xterm("other", 640, 360, {"sleep", "600"});
    if (!answered->started()) return "the session did not start";
    if (!session) return "the session's xterm did not come up";
    if (!other) return "the other xterm did not come up";
    answered->writeHookFiles(home.dataDir(), "needs", "Answered first");
    (void)files::writeAtomic(files::joinPath(home.dataDir(), "state-" + session->tty), "needs\n");
    (void)files::writeAtomic(files::joinPath(home.dataDir(), "title-" + session->tty), "Ringed\n");

    std::vector<std::string> env = appEnvironment(home);
    env.push_back("DISPLAY=" + display->name);
    auto started = spawnQuietly(program, env);
    if (!started) return "glimmerpod did not start";
    pid = *started;
    std::this_thread::sleep_for(std::chrono::seconds(3));  // started, first refreshes done
    // Without sessions at work its windows are closed: what it draws is the
    // ring and the toast (and the capsule, which pulses while one works).
    if (o.working == 0)
      for (uint32_t w : ownClients()) probe->sendDeleteRequest(w);
    // With them, the pointer rests on the first row at work, as a user's
    // does on the list.
    if (o.working > 0)
      if (xcb_window_t main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL"))
        if (auto f = probe->frame(main)) probe->moveTo(f->x + int(210 * o.scale), f->y + int(300 * o.scale));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The ring's panel reaches 28 points beyond the frame each side.
    const ProbeFrame f = managedFrame(*probe, session->window);
    const int reach = int(std::lround(28 * o.scale));
    ringFrame = ProbeFrame{f.x - reach, f.y - reach, f.width + 2 * unsigned(reach), f.height + 2 * unsigned(reach)};
    return {};
  }

  // A title as long as people's tasks are: it slides in a row at work.
  static std::string longTitle(int i) {
    static const char* const kTitles[] = {
        "Refactor the parser of the configuration files so every option is checked before use",
        "Find why the nightly build of the documentation fails on the second machine only",
        "Move the settings window's sections into pages of their own and keep the search working",
        "Write the migration that splits the accounts table without locking it for long",
        "Profile the report generator and halve the time it spends formatting the dates"};
    return kTitles[size_t(i) % std::size(kTitles)];
  }

  // The program's managed windows (its main window, its capsule's).
  std::vector<xcb_window_t> ownClients() {
    std::vector<xcb_window_t> out;
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (pid && !owner.empty() && static_cast<pid_t>(owner[0]) == *pid) out.push_back(w);
    }
    return out;
  }

  // Answers the first session; true once the ring stands around the xterm.
  bool answerAndRing() {
    answered->writeState(home.dataDir(), "working");
    ring.reset();
    return waitUntil(
        [&] {
          for (xcb_window_t w : probe->viewableTopLevels())
            if (probe->frame(w) == ringFrame) ring = w;
          return ring.has_value();
        },
        10);
  }
  // The first session waits again: true once its toast shows, in `toast`.
  bool toastBeside(xcb_window_t& toast) {
    std::vector<xcb_window_t> before = probe->viewableTopLevels();
    answered->writeState(home.dataDir(), "needs");
    toast = 0;
    return waitUntil(
        [&] {
          for (xcb_window_t w : probe->viewableTopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && probe->overrideRedirect(w)) toast = w;
          return toast != 0;
        },
        5);
  }
  bool ringGone(double seconds) {
    return waitUntil([&] { return !probe->viewable(*ring); }, seconds);
  }

  ~ProgramRingScene() {
    if (pid) {
      ::kill(*pid, SIGCONT);
      ::kill(*pid, SIGTERM);
      (void)waitFor(*pid, 10);
    }
  }
};

}  // namespace gp::bench
