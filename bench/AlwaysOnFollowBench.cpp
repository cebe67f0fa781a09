// The always-on rings of the built program, seen from outside on its own
// desktop (Xvfb, openbox, a session bus whose activation starts the
// accessibility bus): a real Chromium on the accessibility bus stands for
// the editor (started through a link named "code", the name the program
// knows an editor by), showing a page shaped like a workbench with two
// terminal panes, each hosting a watched session (a shell running `claude`
// on a terminal of its own, its environment an editor terminal's); a third
// session waits in an xterm. The editor extension's list names the two
// shells. The program's settings put a ring around every editor pane.
//
// BM_AlwaysOnFollow: how long after the editor's window is moved, resized
// (200 pixels wider, so both panes change), or its panel split (a third
// pane beside the two, which narrow; and closed again) the rings stand at
// their new places: the time from the request to the first moment from
// which every ring panel of the program is shown where it finally stays,
// read from the X server every 2 ms. GP_BENCH_TRIALS (default 6) of each
// kind; median and maximum. Goal: at most 0.5 s.
//
// BM_AlwaysOnIdleAfterJumps: GP_BENCH_JUMPS (default 6) automatic jumps (a
// session answered sends the program to the one still waiting) among the
// editor's two sessions and the xterm's, the last one to the xterm, so no
// ring is up (the editor's focus in its code, the xterm in front); then the
// program's CPU over GP_BENCH_WINDOW seconds (default 30), as a share of one
// core, with every session at rest. Beside it the
// same figure of a program just started, which has jumped nowhere. Goal: at
// most 0.5 % after the jumps.
//
// Each prints a table: figure | here | goal.
// Skips without Chromium, at-spi2-core, Xvfb, openbox or xterm.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include "bench/AppBenchSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "tests/atspi/ChromiumDesktop.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TerminalClients.h"

namespace {

using namespace gp;
using Frame = x11test::DisplayProbe::Frame;
using Clock = std::chrono::steady_clock;

constexpr const char* kBrowserFolder = "/usr/lib/chromium";
constexpr const char* kBrowserBinary = "/usr/lib/chromium/chromium";
// The editor's window: its place and size on the 1280 x 800 screen, right of
// nothing the program shows (its toasts sit in the top right corner).
constexpr int kEditorX = 40, kEditorY = 120, kEditorWidth = 760, kEditorHeight = 520;
// X key codes (evdev + 8) of "s", which splits the page's panel or closes
// the split, "e", which puts the page's focus in its code (outside the
// terminals), and "t", which puts it back in the first terminal.
constexpr uint8_t kSplitKey = 39, kCodeKey = 26, kTerminalKey = 28;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The workbench page: two terminal panes side by side, each with the helper
// text area whose description names its terminal; "s" adds a third pane or
// takes it away. The first terminal keeps the keyboard focus.
std::string workbenchPage() {
  return R"(<!DOCTYPE html><html><head><meta charset='utf-8'><title>workbench</title><style>
body{margin:0;font:11px monospace}.side{height:120px}
.terminal-groups-container{display:flex;height:300px}.terminal-wrapper{flex:1;position:relative;margin:4px;background:#222}
.xterm-helper-textarea{position:absolute;left:0;top:0;width:8px;height:16px;opacity:0}</style></head><body>
<div class='side' id='side'><input id='code' aria-label='code'></div>
<div class='terminal-groups-container' id='terminals'>
<div class='terminal-wrapper' id='w1'><div class='xterm'><textarea class='xterm-helper-textarea' id='t1' aria-label='Terminal 1, project1 run command: claude'></textarea><div>$</div></div></div>
<div class='terminal-wrapper' id='w2'><div class='xterm'><textarea class='xterm-helper-textarea' id='t2' aria-label='Terminal 2, project2 run command: claude'></textarea><div>$</div></div></div>
</div><script>
addEventListener('load',()=>document.getElementById('t1').focus());
addEventListener('keydown',e=>{
  if(e.key==='e'){e.preventDefault();document.getElementById('code').focus();return;}
  if(e.key==='t'){e.preventDefault();document.getElementById('t1').focus();return;}
  if(e.key!=='s')return;
  e.preventDefault();
  const old=document.getElementById('w3');
  if(old){old.remove();return;}
  const w=document.createElement('div');w.className='terminal-wrapper';w.id='w3';
  w.innerHTML="<div class='xterm'><textarea class='xterm-helper-textarea' id='t3' aria-label='Terminal 3, project3 run command: bash'></textarea><div>$</div></div>";
  document.getElementById('terminals').appendChild(w);
});
</script></body></html>)";
}

// A shell on a terminal of its own running `claude` as its child, so the
// session's shell is this shell; its environment says an editor's terminal.
class ShellSession {
 public:
  ShellSession(const bench::TempHome& home, const std::string& folder) {
    cwd_ = home.file(folder);
    (void)files::makeDirs(cwd_);
    int slave = -1;
    char name[256] = {0};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
    tty_ = terminalNameFromPath(name);
    const std::string script = quoted(home.claude()) + " -c 'sleep 3600 & wait'; exit 0";
    std::string homeVar = "HOME=" + home.path();
    std::vector<std::string> args = {"/bin/sh", "-c", script};
    std::vector<std::string> envs = {homeVar, "PATH=/usr/bin:/bin", "TERM_PROGRAM=vscode"};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      if (::login_tty(slave) != 0 || ::chdir(cwd_.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv, envp;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      for (auto& e : envs) envp.push_back(e.data());
      envp.push_back(nullptr);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(slave);
  }
  ~ShellSession() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  ShellSession(const ShellSession&) = delete;
  ShellSession& operator=(const ShellSession&) = delete;
  bool started() const { return pid_ > 0 && !tty_.empty(); }
  pid_t shell() const { return pid_; }
  const std::string& tty() const { return tty_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string tty_, cwd_;
};

void writeState(const std::string& dataDir, const std::string& tty, const std::string& status) {
  bench::hookWrite(files::joinPath(dataDir, "state-" + tty), status + "\n");
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct EditorScene {
  std::string program = bench::programPath();
  atspitest::ChromiumDesktop chromium;
  std::optional<x11test::DisplayProbe> probe;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::optional<x11test::TerminalClients> clients;
  bench::TempHome home;
  std::unique_ptr<ShellSession> one, two;
  std::optional<x11test::Xterm> xterm;
  pid_t browser = -1;
  std::optional<pid_t> pid;  // the program
  uint32_t editorWindow = 0;

  ~EditorScene() { stopProgram(); }

  // Empty when the scene is up (the program not yet started), else what is missing.
  std::string prepare() {
    if (::access(program.c_str(), X_OK) != 0) return "glimmerpod is not built next to this benchmark";
    if (auto why = atspitest::ChromiumDesktop::missing(); !why.empty()) return why;
    if (::access(kBrowserBinary, X_OK) != 0) return std::string(kBrowserBinary) + " is missing";
    if (!chromium.start(1280, 800) || !chromium.startWindowManager() || !chromium.setAccessibility(true))
      return "the desktop did not start";
    probe.emplace(chromium.display());
    clients.emplace(chromium.display(), *probe, [this] { loop.runFor(0.01); });
    (void)files::makeDirs(home.dataDir());
    (void)files::makeDirs(home.file(".config/glimmerpod"));
    (void)files::writeAtomic(home.file(".config/glimmerpod/com.glimmerpod.app.json"),
                             R"({"ringAlwaysOn":true,"idleAutoJump":false,"captionDuration":"s5"})");
    one = std::make_unique<ShellSession>(home, "work/project1");
    two = std::make_unique<ShellSession>(home, "work/project2");
    if (!one->started() || !two->started()) return "the editor's sessions did not start";
    const std::string third = home.file("work/project3");
    (void)files::makeDirs(third);
    xterm = clients->xterm(
        "third", 860, 420,
        {"/bin/sh", "-c", "cd " + quoted(third) + " && exec " + quoted(home.claude()) + " -c 'sleep 3600 & wait'"},
        true);
    if (!xterm) return "the xterm did not come up";
    for (const auto* s : {one.get(), two.get()}) writeState(home.dataDir(), s->tty(), "needs");
    writeState(home.dataDir(), xterm->tty, "needs");
    (void)files::writeAtomic(files::joinPath(home.dataDir(), "terminals-1.json"),
                             R"([{"pid": )" + std::to_string(one->shell()) + R"(, "name": "project1"}, {"pid": )" +
                                 std::to_string(two->shell()) + R"(, "name": "project2"}])");
    // The browser under the editor's name: its binary linked (or copied)
    // as "code" beside links to everything it reads from its own folder.
    const std::string code = editorBinary();
    if (code.empty()) return "the browser could not be put under the editor's name";
    const std::string page = chromium.folder() + "/workbench.html";
    std::ofstream(page) << workbenchPage();
    browser = chromium.showUrl("file://" + page, true, kEditorX, kEditorY, kEditorWidth, kEditorHeight, 1, code);
    if (browser <= 0) return "chromium did not start";
    if (!waitUntil([&] { return (editorWindow = findEditorWindow()) != 0; }, 30)) return "no editor window";
    return {};
  }

  // A folder of the browser's files in which its binary is named "code":
  // a process goes by its binary's name, which a link to it does not change.
  std::string editorBinary() {
    const std::string folder = chromium.folder() + "/editor";
    const std::string installed = kBrowserFolder;
    auto entries = files::listDir(installed);
    if (!entries || !files::makeDirs(folder).ok()) return {};
    for (const std::string& entry : *entries) {
      if (entry == "chromium") continue;
      (void)::symlink((installed + "/" + entry).c_str(), (folder + "/" + entry).c_str());
    }
    const std::string code = folder + "/code";
    if (::link(kBrowserBinary, code.c_str()) == 0) return code;
    const std::string copy = "cp " + quoted(kBrowserBinary) + " " + quoted(code);
    return std::system(copy.c_str()) == 0 ? code : std::string();
  }

  uint32_t findEditorWindow() {
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == browser) return w;
    }
    return 0;
  }

  static bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // Starts the program, closes its windows and puts the editor in front;
  // true once both rings show.
  bool startProgram() {
    std::vector<std::string> env = bench::appEnvironment(home);
    env.push_back("DISPLAY=" + chromium.display());
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + chromium.busAddress());
    env.push_back("XDG_RUNTIME_DIR=" + chromium.folder() + "/run");
    env.push_back("GSETTINGS_BACKEND=memory");
    auto started = bench::spawnQuietly(program, env);
    if (!started) return false;
    pid = *started;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == *pid) probe->sendDeleteRequest(w);
    }
    probe->sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    editorInFront();
    if (waitUntil([&] { return rings().size() == 2; }, 20)) return true;
    // What is there instead, to tell why.
    for (xcb_window_t w : probe->viewableTopLevels()) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      auto f = probe->frame(w);
      std::fprintf(stderr, "window %u pid %d override %d at %d,%d %ux%u\n", w, owner.empty() ? 0 : int(owner[0]),
                   int(probe->overrideRedirect(w)), f ? f->x : 0, f ? f->y : 0, f ? f->width : 0, f ? f->height : 0);
    }
    std::fprintf(stderr, "program %d, browser %d, editor window %u\n", int(*pid), int(browser), editorWindow);
    if (std::getenv("GP_BENCH_HOLD")) std::this_thread::sleep_for(std::chrono::seconds(120));
    return false;
  }
  void stopProgram() {
    if (!pid) return;
    ::kill(*pid, SIGTERM);
    (void)waitFor(*pid, 10);
    pid.reset();
  }
  void editorInFront() {
    probe->requestActive(editorWindow);
    probe->sync();
  }
  // The editor's focus in a terminal (the rings show) or in its code.
  void editorFocus(uint8_t key) {
    editorInFront();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    probe->key(key);
    probe->sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // No ring up: the editor's focus in its code, the xterm in front (rings
  // hidden by another application stay hidden while the editor's focus is
  // outside its terminals).
  void noRingUp() {
    editorFocus(kCodeKey);
    probe->requestActive(xterm->window);
    probe->sync();
  }

  // The program's ring panels shown now, in order: its override-redirect
  // windows over the editor's side of the screen (its toasts and capsule lie elsewhere).
  std::vector<Frame> rings() {
    std::vector<Frame> out;
    for (xcb_window_t w : probe->viewableTopLevels()) {
      if (!probe->overrideRedirect(w)) continue;
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (owner.empty() || !pid || static_cast<pid_t>(owner[0]) != *pid) continue;
      auto f = probe->frame(w);
      if (!f || f->x >= kEditorX + kEditorWidth || f->width < 60 || f->height < 60) continue;
      out.push_back(*f);
    }
    std::sort(out.begin(), out.end(), [](const Frame& a, const Frame& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return out;
  }

  // Seconds from `change` until the rings stand where they finally stay
  // (read for `window` seconds); -1 when they never left where they were.
  double follow(const std::function<void()>& change, double window = 2.5) {
    const std::vector<Frame> before = rings();
    std::vector<std::pair<double, std::vector<Frame>>> samples;
    const auto start = Clock::now();
    change();
    while (true) {
      const double t = std::chrono::duration<double>(Clock::now() - start).count();
      samples.emplace_back(t, rings());
      if (t > window) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<Frame>& last = samples.back().second;
    if (last.size() != 2 || last == before) return -1;
    // The first sample of the last run of equal samples (they came every 2 ms).
    for (std::size_t i = samples.size(); i-- > 0;) {
      if (samples[i].second != last) return samples[i + 1].first;
    }
    return samples.front().first;
  }
};

void BM_AlwaysOnFollow(benchmark::State& state) {
  EditorScene scene;
  if (std::string missing = scene.prepare(); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  if (!scene.startProgram()) {
    state.SkipWithError("the rings did not come up around the editor's two panes");
    return;
  }
  const char* trialsText = std::getenv("GP_BENCH_TRIALS");
  const int trials = trialsText ? std::max(1, std::atoi(trialsText)) : 6;
  std::vector<double> moves, resizes, splits;
  int failed = 0;
  for (auto _ : state) {
    // The window goes back and forth: moved 60 by 30 pixels, then 200
    // pixels wider or narrower where it stands, then its panel split or the
    // split closed.
    int x = kEditorX, y = kEditorY;
    unsigned width = kEditorWidth;
    const auto place = [&] {
      scene.probe->configure(scene.editorWindow, x, y, width, kEditorHeight);
      scene.probe->sync();
    };
    const auto note = [&failed](std::vector<double>& into, double t) {
      if (t < 0) ++failed;
      else into.push_back(t);
    };
    for (int i = 0; i < trials; ++i) {
      x = kEditorX + (i % 2 ? 0 : 60);
      y = kEditorY + (i % 2 ? 0 : 30);
      note(moves, scene.follow(place));
      width = kEditorWidth + (i % 2 ? 0 : 200);
      note(resizes, scene.follow(place));
      note(splits, scene.follow([&] {
        scene.probe->key(kSplitKey);
        scene.probe->sync();
      }));
    }
    // Back where it started.
    scene.probe->configure(scene.editorWindow, kEditorX, kEditorY, kEditorWidth, kEditorHeight);
    scene.probe->sync();
  }
  const auto row = [](const char* name, const std::vector<double>& v) {
    const double mx = v.empty() ? -1 : *std::max_element(v.begin(), v.end());
    std::printf("| ring follows a %-7s | median %.3f s, max %.3f s (%zu) | <= 0.5 s |\n", name, median(v), mx, v.size());
  };
  std::printf("\n| figure | here | goal |\n|---|---|---|\n");
  row("move", moves);
  row("resize", resizes);
  row("split", splits);
  if (failed > 0) std::printf("| changes the rings did not follow | %d | 0 |\n", failed);
  std::fflush(stdout);
  const auto put = [&](const char* name, const std::vector<double>& v) {
    state.counters[std::string(name) + "_median_s"] = median(v);
    state.counters[std::string(name) + "_max_s"] = v.empty() ? -1 : *std::max_element(v.begin(), v.end());
  };
  put("move", moves);
  put("resize", resizes);
  put("split", splits);
  state.counters["not_followed"] = failed;
}
BENCHMARK(BM_AlwaysOnFollow)->Iterations(1)->Unit(benchmark::kSecond);

// The program's share of one core over `seconds` from now.
double cpuShare(pid_t pid, double seconds) {
  const bench::CpuSample before = bench::cpuSample(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  return bench::cpuSecondsBetween(before, bench::cpuSample(pid)) / elapsed * 100;
}

void BM_AlwaysOnIdleAfterJumps(benchmark::State& state) {
  EditorScene scene;
  if (std::string missing = scene.prepare(); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const double window = bench::windowSeconds(30);
  const char* jumpsText = std::getenv("GP_BENCH_JUMPS");
  const int jumps = jumpsText ? std::max(1, std::atoi(jumpsText)) : 6;
  const std::string data = scene.home.dataDir();
  double fresh = 0, after = 0;
  std::size_t freshRings = 0, afterRings = 0;
  int landed = 0;
  for (auto _ : state) {
    // A program just started, the xterm in front: no ring up.
    if (!scene.startProgram()) {
      state.SkipWithError("the rings did not come up around the editor's two panes");
      return;
    }
    scene.noRingUp();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    freshRings = scene.rings().size();
    fresh = cpuShare(*scene.pid, window);

    // Jumps: the target waits, another session waits and is answered, and
    // the program goes to the one still waiting. The last goes to the xterm.
    scene.editorFocus(kTerminalKey);
    const std::vector<std::string> ttys = {scene.one->tty(), scene.xterm->tty, scene.two->tty()};
    for (int j = 0; j < jumps; ++j) {
      const std::string& target = ttys[std::size_t(j == jumps - 1 ? 1 : j % 3)];
      const std::string& answered = ttys[std::size_t((j + 1) % 3)] == target ? ttys[std::size_t((j + 2) % 3)]
                                                                             : ttys[std::size_t((j + 1) % 3)];
      writeState(data, target, "needs");
      writeState(data, answered, "needs");
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      writeState(data, answered, "working");
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      const uint32_t front = scene.probe->cardinals(scene.probe->root(), "_NET_ACTIVE_WINDOW").empty()
                                 ? 0
                                 : scene.probe->cardinals(scene.probe->root(), "_NET_ACTIVE_WINDOW")[0];
      if ((target == scene.xterm->tty && front == scene.xterm->window) ||
          (target != scene.xterm->tty && front == scene.editorWindow))
        ++landed;
      for (const std::string& tty : ttys) writeState(data, tty, "done");
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    // At rest, no ring up, toasts gone.
    scene.noRingUp();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    afterRings = scene.rings().size();
    after = cpuShare(*scene.pid, window);
  }
  std::printf("\n| figure | here | goal |\n|---|---|---|\n");
  std::printf("| app, always-on rings, just started (%zu rings shown) | %.2f %% of a core | - |\n", freshRings, fresh);
  std::printf("| app, always-on rings, after %d jumps (%d landed; %zu rings shown) | %.2f %% of a core | <= 0.5 %% |\n",
              jumps, landed, afterRings, after);
  std::fflush(stdout);
  state.counters["fresh_cpu_percent"] = fresh;
  state.counters["after_jumps_cpu_percent"] = after;
  state.counters["jumps_landed"] = landed;
  state.counters["rings_shown_after"] = double(afterRings);
  state.counters["window_s"] = window;
}
BENCHMARK(BM_AlwaysOnIdleAfterJumps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
