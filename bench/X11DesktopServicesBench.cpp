// The desktop services on an X display (Xvfb with openbox, started here):
// - reading the window list with 30 client windows of another client
//   (goal under 2 ms);
// - a terminal jump, from the script runner's call until the manager's
//   active window is the terminal's (goal under 50 ms), into a plain xterm
//   and into a tmux pane shown by an xterm.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TerminalClients.h"
#include "tests/x11/TestServers.h"

namespace {

using namespace gp;

// One display, manager, terminals and services for every benchmark.
struct Desk {
  // The loop is built from this clock, so the clock has to stay declared before it.
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<x11test::VirtualDisplay> display;
  std::unique_ptr<x11test::WindowManager> manager;
  std::unique_ptr<x11test::DisplayProbe> probe;
  std::unique_ptr<x11test::TerminalClients> clients;
  std::unique_ptr<X11SystemServices> services;
  std::vector<xcb_window_t> plain;  // the 30 client windows

  // Each step needs the one before: the manager and the probe take the display's name, and the
  // services take the clients' process source. Any failure returns early with `services` still
  // null, which is what the benchmarks test before they run.
  bool start() {
    display = x11test::VirtualDisplay::start();
    if (!display) return false;
    manager = x11test::WindowManager::start(display->name);
    probe = std::make_unique<x11test::DisplayProbe>(display->name);
    if (!manager || !probe->ok()) return false;
    // The callback captures `this`, so a Desk must stay at one address once started; desk() keeps
    // it on the heap.
    clients = std::make_unique<x11test::TerminalClients>(display->name, *probe, [this] { loop.runFor(0.01); });
    auto connected = X11SystemServices::connect(loop, clients->processes(), {display->name});
    if (!connected) return false;
    services = std::move(*connected);
    return true;
  }

  // Gives 0 when the property is absent or empty, so waiting for window 0 would succeed as soon as
  // no window is active.
  uint32_t active() {
    auto a = probe->cardinals(probe->root(), "_NET_ACTIVE_WINDOW");
    return a.empty() ? 0 : a[0];
  }
  bool waitActive(uint32_t w) {
    // 20000 polls with 100 µs sleeps give up after at least 2 s. The run loop does not turn here,
    // and the sleep can add a little over 100 µs to a measured jump.
    for (int i = 0; i < 20000; ++i) {
      if (active() == w) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
  }

  // 30 windows of the probe's, each with a pid and a title, managed.
  bool openPlainWindows() {
    xcb_connection_t* c = probe->c();
    xcb_atom_t pidAtom = probe->atom("_NET_WM_PID");
    for (int i = 0; i < 30; ++i) {
      xcb_window_t w = xcb_generate_id(c);
      // Each window is offset from the last so that none fully covers another: window 0 is at
      // 10,10 and window 29 at 590,358.
      xcb_create_window(c, XCB_COPY_FROM_PARENT, w, probe->root(), int16_t(10 + 20 * i), int16_t(10 + 12 * i), 300, 200,
                        0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
      uint32_t pid = static_cast<uint32_t>(getpid());
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
      std::string title = "client " + std::to_string(i);
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                          static_cast<uint32_t>(title.size()), title.data());
      xcb_map_window(c, w);
      plain.push_back(w);
    }
    probe->sync();
    // Waits up to about 5 s (500 turns of 10 ms) for the manager to list the windows. The test is
    // "at least 30" because the list holds every managed window, including terminals opened by
    // other benchmarks.
    for (int i = 0; i < 500; ++i) {
      if (probe->cardinals(probe->root(), "_NET_CLIENT_LIST").size() >= 30) return true;
      loop.runFor(0.01);
    }
    return false;
  }
};

// Built on the first call and then shared. It is never deleted, so its members' destructors do not
// run at exit.
Desk& desk() {
  static Desk* d = [] {
    auto* made = new Desk();
    if (!made->start()) made->services.reset();
    return made;
  }();
  return *d;
}

std::string script(const std::string& tty) { return "if tty of t is \"/dev/" + tty + "\" then"; }

void BM_WindowListWith30Clients(benchmark::State& state) {
  Desk& d = desk();
  // The library may call this function several times while it settles on an iteration count; the
  // windows are opened only while `plain` is empty.
  if (!d.services || (d.plain.empty() && !d.openPlainWindows())) {
    state.SkipWithError("Xvfb or openbox is missing");
    return;
  }
  WindowList& list = *d.services->windowList();
  size_t count = 0;
  // Only the read is timed. The loop turns after the last iteration, so its work stays out of the
  // figure.
  for (auto _ : state) count = list.windows(WindowList::Option::OnScreenOnly).size();
  d.loop.runFor(0);
  // Shows how many windows the last read returned, so a fast time from a short list can be
  // noticed.
  state.counters["windows"] = static_cast<double>(count);
}
BENCHMARK(BM_WindowListWith30Clients)->Unit(benchmark::kMillisecond);

// Jumps back and forth between two targets; each iteration is one jump,
// timed from the call until the target is the active window.
void measureJumps(benchmark::State& state, const std::function<void(bool)>& jump,
                  const std::function<uint32_t(bool)>& windowFor) {
  Desk& d = desk();
  bool toFirst = true;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    jump(toFirst);
    if (!d.waitActive(windowFor(toFirst))) {
      state.SkipWithError("the jump did not arrive");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    d.loop.runFor(0);
    // Alternating matters: a jump to the window already active would end at the first poll and
    // measure nothing.
    toFirst = !toFirst;
  }
}

void BM_JumpToXterm(benchmark::State& state) {
  Desk& d = desk();
  // Static, so repeated calls reuse the same two terminals.
  static std::optional<x11test::Xterm> one, two;
  if (d.services && !one) {
    one = d.clients->xterm("one", 20, 20, {"sleep", "600"});
    two = d.clients->xterm("two", 460, 40, {"sleep", "600"});
  }
  if (!d.services || !one || !two) {
    state.SkipWithError("Xvfb, openbox or xterm is missing");
    return;
  }
  ScriptRunner& runner = *d.services->scriptRunner();
  measureJumps(
      state, [&](bool first) { (void)runner.run(script(first ? one->tty : two->tty)); },
      [&](bool first) { return first ? one->window : two->window; });
}
BENCHMARK(BM_JumpToXterm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_JumpToTmuxPane(benchmark::State& state) {
  Desk& d = desk();
  static std::optional<x11test::Xterm> shown, other;
  static std::string paneTty;
  if (d.services && !shown && d.clients->startTmux()) {
    auto tty = d.clients->tmux({"display", "-p", "-t", "gp:0.0", "#{pane_tty}"});
    (void)d.clients->tmux({"new-window", "-t", "gp", "sleep", "600"});
    if (tty) {
      // For "/dev/pts/5\n" the newline is at 10, so five characters are taken from offset 5. The
      // next line drops the slash, leaving "pts5", the form passed to script().
      paneTty = tty->substr(5, tty->find('\n') - 5);  // "pts/5"
      paneTty.erase(std::remove(paneTty.begin(), paneTty.end(), '/'), paneTty.end());
    }
    shown = d.clients->xterm("client", 20, 300, {"tmux", "-S", d.clients->tmuxSocket(), "attach", "-t", "gp"});
    other = d.clients->xterm("other", 460, 300, {"sleep", "600"});
  }
  if (!d.services || !shown || !other || paneTty.empty()) {
    state.SkipWithError("Xvfb, openbox, xterm or tmux is missing");
    return;
  }
  ScriptRunner& runner = *d.services->scriptRunner();
  Workspace& workspace = *d.services->workspace();
  // Into the pane, then away to the other xterm, timing only the pane jumps.
  bool ok = true;
  // Before each timed jump the other xterm is made active and tmux is switched to its second
  // window, so the jump has to change both back.
  for (auto _ : state) {
    (void)workspace.raiseWindow(other->window);
    // Once a wait fails, `&&` skips all later waits, so a broken run does not spend 2 s on each;
    // the error is reported after the loop.
    ok = ok && d.waitActive(other->window);
    (void)d.clients->tmux({"select-window", "-t", "gp:1"});
    // Handles pending loop work before the clock starts, keeping the setup's events out of the
    // timing.
    d.loop.runFor(0);
    auto start = std::chrono::steady_clock::now();
    (void)runner.run(script(paneTty));
    ok = ok && d.waitActive(shown->window);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!ok) state.SkipWithError("a jump did not arrive");
}
BENCHMARK(BM_JumpToTmuxPane)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
