// The GNOME backend against a real GNOME Shell: gnome-shell headless with a
// virtual monitor, our extension (in the form the installer picks for this
// Shell's version) loaded from the test's own folder and reported enabled by
// the Shell, in a
// mount namespace of its own that hides /run/systemd (so it does not look for
// a systemd session) and with a system bus of its own; foot as the native
// terminal and xterm on Xwayland. The extension lists both windows with their
// process ids and frames and tells them apart, and Activate brings foot
// forward, and a window of the test's own on Xwayland takes the keyboard
// through the extension and gives it back.
// The built program on that Shell, with GNOME's media-keys daemon: the custom
// keybindings it writes (`glimmerpod --hotkey <word>`) fire on real key
// presses, made through Mutter's remote desktop service so that the Shell
// matches them as a keyboard's; the list opens, and the next-session key
// raises, in turn, the terminals of three sessions that need the user (foot,
// GNOME Terminal, a tmux pane in foot, whose pane is selected), each with
// the ring around it. Mutter's idle monitor, read as the program reads it,
// follows keys pressed the same way. The daemon runs from this machine's system even where
// the Shell is another's (tools/trixie-desktops/run-checks): the commands it
// starts must reach the built program.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <cstring>
#include <map>
#include <optional>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Process.h"
#include "installer/ShellExtension.h"
#include "platform/wayland/CompositorProcess.h"
#include "platform/wayland/gnome/GnomeShellDesktop.h"
#include "platform/wayland/idle/MutterIdleTime.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempDir.h"
#include "tests/wayland/CompositorProcesses.h"
#include "tests/wayland/DesktopStandIns.h"
#include "tests/wayland/MutterRemoteKeyboard.h"
#include "tests/wayland/NextSessionRound.h"
#include "tests/wayland/ProgramOnDesktop.h"
#include "tests/wayland/SessionTerminals.h"
#include "tests/wayland/WaylandBusFixture.h"

namespace gp::wayland::test {
namespace {

class GnomeShellCompositorTest : public WaylandBusFixture {
 protected:
  void SetUp() override {
    for (const char* program : {"gnome-shell", "unshare", "foot", "xterm", "gsettings", "Xwayland"}) {
      if (programPath(program).empty()) GTEST_SKIP() << program << " is not installed";
    }
    // Hiding /run/systemd needs a mount namespace of our own.
    auto probe = gp::run({"unshare", "-m", "--propagation", "private", "true"}, nullptr, 10);
    if (!probe || probe->exitCode != 0) GTEST_SKIP() << "no private mount namespace here (unshare -m is refused)";
    WaylandBusFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;

    ASSERT_TRUE(files::makePrivateDir(dir.file("runtime")));
    const std::string systemBus = dir.file("system_bus");
    base_ = {"DBUS_SESSION_BUS_ADDRESS=" + address(), "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + systemBus,
             "XDG_RUNTIME_DIR=" + dir.file("runtime"), "HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("data"),
             "XDG_CONFIG_HOME=" + dir.file("config"), "GSETTINGS_BACKEND=keyfile", "PATH=" + childPath(),
             "LANG=C.UTF-8"};
    // The form this Shell loads, chosen as the installer chooses it.
    auto version = gp::run({"gnome-shell", "--version"}, &base_, 30);
    ASSERT_TRUE(version && version->exitCode == 0) << "gnome-shell --version failed";
    const auto form = installer::chooseShellExtensionForm(version->out);
    ASSERT_TRUE(form && form->listed) << version->out << " is not a version the extension lists";
    const std::string extension = dir.file("data/gnome-shell/extensions/") + kShellExtensionUuid;
    ASSERT_TRUE(files::makeDirs(dir.file("data/gnome-shell/extensions")));
    ASSERT_TRUE(files::copyTree(std::string(GP_BINARY_DIR) + "/gnome-shell-extension/" + installer::folderOf(form->form),
                                extension));
    // The programs it serves, as the installer names the one it placed: this
    // test, which reads the windows itself, and the built program.
    auto metadata = gp::json::parseInOrder(files::readFile(extension + "/metadata.json", 1 << 16).valueOr(""));
    ASSERT_TRUE(metadata);
    (*metadata)["programs"] = nlohmann::ordered_json::array(
        {gp::test::realPath("/proc/self/exe"), std::string(GP_BINARY_DIR) + "/bin/glimmerpod"});
    ASSERT_TRUE(
        files::writeAtomic(extension + "/metadata.json", gp::json::writeInOrder(*metadata, {.escapeSlash = false})));
    ASSERT_GT(children_.launch({"dbus-daemon", "--system", "--nofork", "--nopidfile", "--address=unix:path=" + systemBus},
                               base_),
              0);
    ASSERT_TRUE(gp::test::pollUntil([&] { return files::exists(systemBus); }, 10));
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"enabled-extensions",
                                                                         std::string("['") + kShellExtensionUuid + "']"},
                                     {"disable-user-extensions", "false"}}) {
      auto set = gp::run({"gsettings", "set", "org.gnome.shell", key, value}, &base_, 10);
      ASSERT_TRUE(set && set->exitCode == 0) << "cannot set org.gnome.shell " << key;
    }
    shell_ = children_.launch({"unshare", "-m", "--propagation", "private", "sh", "-c",
                               "{ [ ! -d /run/systemd ] || mount -t tmpfs tmpfs /run/systemd; } && exec gnome-shell --headless --wayland "
                               "--virtual-monitor 1600x1000 --wayland-display " +
                                   std::string(kSocket)},
                              base_);
    ASSERT_GT(shell_, 0);
  }
  pid_t start(std::vector<std::string> argv, const std::vector<std::string>& variables) {
    auto env = base_;
    env.insert(env.end(), variables.begin(), variables.end());
    const pid_t pid = children_.launch(argv, env);
    EXPECT_GT(pid, 0) << argv[0];
    return pid;
  }
  // The Shell's own word on our extension (org.gnome.Shell.Extensions'
  // GetExtensionInfo): its state (1 enabled, 3 error, 4 out of date …) and
  // error text; state -1, and the bus's error, when the Shell could not be
  // asked.
  std::pair<int, std::string> extensionState() {
    BusPeer tester(loop, address());
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::pair<int, std::string> state{-1, ""};
    if (sd_bus_call_method(tester.bus(), "org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                           "GetExtensionInfo", &error, &reply, "s", kShellExtensionUuid) >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "{sv}") > 0) {
      while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(reply, "s", &key);
        const std::string name = key ? key : "";
        double number = 0;
        const char* text = nullptr;
        if (name == "state" && sd_bus_message_read(reply, "v", "d", &number) > 0) {
          state.first = static_cast<int>(number);
        } else if (name == "error" && sd_bus_message_read(reply, "v", "s", &text) > 0) {
          state.second = text ? text : "";
        } else {
          sd_bus_message_skip(reply, "v");
        }
        sd_bus_message_exit_container(reply);
      }
    } else {
      state.second = std::string(error.name ? error.name : "?") + ": " + (error.message ? error.message : "");
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return state;
  }
  // The Shell may take its own name on the bus, and put its objects on it,
  // after it loaded the extension: it is asked until it answers.
  std::pair<int, std::string> answeredExtensionState() {
    std::pair<int, std::string> state;
    gp::test::pollUntil([&] { return (state = extensionState()).first != -1; }, 30);
    return state;
  }
  // The Shell's picture of the screen to `name`.png in the folder
  // GP_TEST_SCREENSHOTS names, when it names one: a picture to look at. The
  // Shell takes pictures only for the programs it lets (by the names they
  // own on the bus): the asking connection owns the screenshot tool's.
  void screenshot(const std::string& name) {
    const char* folder = ::getenv("GP_TEST_SCREENSHOTS");
    if (!folder || !*folder) return;
    // The ring and the list fade in: the picture waits until they are drawn.
    loop.runFor(1.0);
    BusPeer tool(loop, address(), "org.gnome.Screenshot");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const std::string file = std::string(folder) + "/" + name + ".png";
    if (sd_bus_call_method(tool.bus(), "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                           "org.gnome.Shell.Screenshot", "Screenshot", &error, nullptr, "bbs", 0, 0, file.c_str()) < 0)
      ADD_FAILURE() << "no screenshot: " << (error.message ? error.message : "the Shell refused");
    sd_bus_error_free(&error);
  }
  // The desktop as this test reads it, GNOME Shell's process being the one
  // behind the test's Wayland socket.
  Expected<std::shared_ptr<GnomeShellDesktop>> startDesktop() {
    GnomeShellDesktopOptions options{&log, &clock.media(), nullptr, nullptr};
    options.shellProcess = [runtime = dir.file("runtime")] { return compositorProcess(kSocket, runtime); };
    return GnomeShellDesktop::start(loop, *appBus, std::move(options));
  }
  // A call to the extension from a shell of the same user (gdbus).
  ProcessResult fromAShell(const char* method, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"gdbus", "call", "--session", "--dest", kShellWindowsService, "--object-path",
                                     kShellWindowsPath, "--method", std::string(kShellWindowsInterface) + "." + method};
    argv.insert(argv.end(), args.begin(), args.end());
    auto result = gp::run(argv, &base_, 10);
    EXPECT_TRUE(result) << result.error().message;
    return result ? *result : ProcessResult{};
  }
  // The Shell's picture of the whole screen, as it composes it; none when
  // the Shell refused.
  std::optional<Image> shellPicture() {
    BusPeer tool(loop, address(), "org.gnome.Screenshot");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const std::string file = dir.file("screen.png");
    (void)files::remove(file);
    const int r = sd_bus_call_method(tool.bus(), "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                     "org.gnome.Shell.Screenshot", "Screenshot", &error, nullptr, "bbs", 0, 0,
                                     file.c_str());
    sd_bus_error_free(&error);
    if (r < 0) return std::nullopt;
    auto picture = Image::readPng(file);
    if (!picture) return std::nullopt;
    return std::move(*picture);
  }
  // A ring of `owner`'s around the frame that the screen shows (not only a
  // window mapped there): its pixels in the Shell's picture. `seen` says
  // what this look found.
  bool ringShown(const XwaylandServer& xwayland, const ScreenRect& frame, pid_t owner, std::string& seen) {
    if (!ringAround(xwayland, frame, owner)) {
      seen = "no window of the program's covers the terminal";
      return false;
    }
    auto pixels = ringPixels(xwayland, frame, owner, [this] { return shellPicture(); });
    if (!pixels) {
      seen = "the ring window's pixels or the Shell's picture could not be had";
      return false;
    }
    seen = "the ring window drew " + std::to_string(pixels->drawn) + " opaque pixels, the screen shows " +
           std::to_string(pixels->shown);
    return pixels->visible();
  }
  static const ReportedWindow* windowOf(const ReportedDesktop& desk, pid_t pid) {
    for (const auto& w : desk.windows)
      if (w.pid == pid) return &w;
    return nullptr;
  }

  static constexpr const char* kSocket = "gp-shell-test";
  std::vector<std::string> base_;
  pid_t shell_ = -1;
  ProcessGroups children_;
};

TEST_F(GnomeShellCompositorTest, TheExtensionListsNativeAndX11WindowsAndRaisesFoot) {
  auto desktop = startDesktop();
  ASSERT_TRUE(desktop) << desktop.error().message;
  ASSERT_TRUE(pumpUntil([&] { return (*desktop)->extensionOwner().has_value(); }, 60))
      << "the extension never came on the bus";
  const auto [state, why] = answeredExtensionState();
  EXPECT_EQ(state, 1) << "the Shell does not call our extension enabled: " << why;
  auto& feed = (*desktop)->feed();

  const pid_t native = start({"foot", "sleep", "120"}, {std::string("WAYLAND_DISPLAY=") + kSocket});
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), native) != nullptr; }, 30))
      << "foot's window was never listed";
  XwaylandServer xwayland;
  ASSERT_TRUE(gp::test::pollUntil([&] { return !(xwayland = xwaylandOf(shell_)).display.empty(); }, 20))
      << "GNOME Shell did not start Xwayland";
  const pid_t x11 = start({"xterm", "-e", "sleep", "120"},
                          {"DISPLAY=" + xwayland.display, "XAUTHORITY=" + xwayland.authority});
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), x11) != nullptr; }, 30))
      << "the xterm was never listed";
  // Bring it forward, so that foot's activation below is a change.
  ASSERT_TRUE(feed.workspace()->activate(x11, 0));
  ASSERT_TRUE(pumpUntil([&] {
    const auto desk = feed.state()->snapshot();
    return desk.activeWindow() && desk.activeWindow()->pid == x11;
  })) << "the xterm was not brought forward";

  const ReportedDesktop desk = feed.state()->snapshot();
  EXPECT_FALSE(windowOf(desk, native)->x11);
  EXPECT_TRUE(windowOf(desk, x11)->x11);
  EXPECT_EQ(windowOf(desk, native)->desktop, 1) << "on the first workspace, not on every one";
  EXPECT_GT(windowOf(desk, native)->frame.width, 100);
  EXPECT_GT(windowOf(desk, x11)->frame.height, 100);
  auto listed = feed.windowList()->windows(WindowList::Option::OnScreenOnly);
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0].ownerPid, x11) << "front to back";

  // A shell under load may let one request go by, as a user's click may:
  // a second one is made as the user would.
  const auto fronted = [&] {
    const auto now = feed.state()->snapshot();
    return now.activeWindow() && now.activeWindow()->pid == native;
  };
  ASSERT_TRUE(feed.workspace()->activate(native, 0));
  if (!pumpUntil(fronted, 5)) {
    ASSERT_TRUE(feed.workspace()->activate(native, 0));
  }
  ASSERT_TRUE(pumpUntil(fronted, 10)) << "foot was not brought forward";

  // Any other program of the user (a shell's gdbus here) gets no window list
  // and raises nothing.
  if (!programPath("gdbus").empty()) {
    const ProcessResult listing = fromAShell("GetWindows", {});
    EXPECT_NE(listing.exitCode, 0) << listing.out;
    EXPECT_NE(listing.err.find("AccessDenied"), std::string::npos) << listing.err;
    EXPECT_EQ(listing.out.find("foot"), std::string::npos) << listing.out;
    const ProcessResult raised = fromAShell("Activate", {windowOf(feed.state()->snapshot(), x11)->id});
    EXPECT_NE(raised.err.find("AccessDenied"), std::string::npos) << raised.out << raised.err;
    loop.runFor(1.0);
    EXPECT_TRUE(fronted()) << "a shell's call raised the xterm";
  }

  // A window of our own on Xwayland, as the popover is: the Shell takes
  // Xwayland's own request for the keyboard as focus stealing, and gives it
  // through the extension; the workspace then names the window with the
  // keyboard, and gives it back to foot.
  ::setenv("XAUTHORITY", xwayland.authority.c_str(), 1);
  xcb_connection_t* x = xcb_connect(xwayland.display.c_str(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(x)) << "cannot reach Xwayland";
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const xcb_window_t own = xcb_generate_id(x);
  const uint32_t white = screen->white_pixel;
  xcb_create_window(x, XCB_COPY_FROM_PARENT, own, screen->root, 100, 100, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL, &white);
  auto atom = [x](const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
  };
  const uint32_t pid = static_cast<uint32_t>(::getpid());
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, own, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, own, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 7, "popover");
  xcb_map_window(x, own);
  xcb_flush(x);
  const auto ownListed = [&] { return windowOf(feed.state()->snapshot(), static_cast<pid_t>(pid)) != nullptr; };
  ASSERT_TRUE(pumpUntil(ownListed, 20)) << "our X11 window was never listed";
  // A new window may take the keyboard as it maps: foot has it again first.
  if (!pumpUntil(fronted, 2)) {
    ASSERT_TRUE(feed.workspace()->activate(native, 0));
  }
  ASSERT_TRUE(pumpUntil(fronted, 10)) << "foot did not get the keyboard back before we asked";
  const auto ours = [&] {
    auto active = feed.workspace()->activeWindow();
    return active && active->ownerPid == static_cast<pid_t>(pid);
  };
  (*desktop)->activateOwnWindow(own);
  ASSERT_TRUE(pumpUntil(ours, 10)) << "the Shell did not give our window the keyboard: " << [&] {
    std::string lines;
    for (const auto& l : log.lines()) lines += l + "\n";
    return lines;
  }();
  const std::uint32_t footNumber = feed.state()->numberOf(windowOf(feed.state()->snapshot(), native)->id);
  ASSERT_TRUE(feed.workspace()->raiseWindow(footNumber));
  ASSERT_TRUE(pumpUntil(fronted, 10)) << "the keyboard did not go back to foot";
  EXPECT_EQ(feed.workspace()->activeWindow()->number, footNumber);
  xcb_disconnect(x);
}

constexpr const char* kMediaKeysDaemon = "/usr/libexec/gsd-media-keys";

TEST_F(GnomeShellCompositorTest, AShortcutPressOpensTheListAndNextRaisesTheSessionsTerminal) {
  if (!installed(kMediaKeysDaemon)) GTEST_SKIP() << "GNOME's media-keys daemon is not installed";
  if (helperPath("gnome-terminal-server").empty()) GTEST_SKIP() << "GNOME Terminal is not installed";
  for (const char* program : {"gnome-terminal", "tmux", "dbus-send"})
    if (programPath(program).empty()) GTEST_SKIP() << program << " is not installed";
  auto desktop = startDesktop();
  ASSERT_TRUE(desktop) << desktop.error().message;
  ASSERT_TRUE(pumpUntil([&] { return (*desktop)->extensionOwner().has_value(); }, 60))
      << "the extension never came on the bus";
  const auto [state, stateWhy] = answeredExtensionState();
  EXPECT_EQ(state, 1) << "the Shell does not call our extension enabled: " << stateWhy;
  auto& feed = (*desktop)->feed();
  XwaylandServer xwayland;
  ASSERT_TRUE(gp::test::pollUntil([&] { return !(xwayland = xwaylandOf(shell_)).display.empty(); }, 20))
      << "GNOME Shell did not start Xwayland";
  const std::vector<std::string> display = {std::string("WAYLAND_DISPLAY=") + kSocket,
                                            "DISPLAY=" + xwayland.display, "XAUTHORITY=" + xwayland.authority};
  auto env = base_;
  env.insert(env.end(), display.begin(), display.end());
  start({kMediaKeysDaemon}, display);

  ProgramOnDesktop program(dir.path());
  auto terminals = SessionTerminals::start(program, children_, env, dir.path(), kFoot);
  ASSERT_TRUE(terminals) << terminals.error().message;
  // The session's title (its project folder's name) → the process whose window shows it.
  const std::map<std::string, pid_t> terminalOf = {{"in-foot", (*terminals)->native()},
                                                 {"in-gnome-terminal", (*terminals)->gnomeTerminal()},
                                                 {"in-tmux", (*terminals)->tmuxTerminal()}};
  for (const auto& [session, pid] : terminalOf)
    ASSERT_TRUE(pumpUntil([&, pid = pid] { return windowOf(feed.state()->snapshot(), pid) != nullptr; }, 30))
        << "the window of the session " << session << " was never listed";
  for (const char* session : {"in-foot", "in-gnome-terminal", "in-tmux"})
    ASSERT_FALSE(program.markNeeds(session).empty()) << "the session " << session << " never ran";

  auto appEnv = env;
  appEnv.push_back("XDG_CURRENT_DESKTOP=GNOME");
  appEnv.push_back("XDG_SESSION_TYPE=wayland");
  // A ring that stays until the next jump: a loaded machine may take longer
  // to park and unpark it than a caption's time.
  ASSERT_GT(program.launch(children_, appEnv, R"("captionDuration":"forever")"), 0);
  ASSERT_TRUE(program.logSays("desktop: gnome")) << program.log();
  ASSERT_TRUE(program.logSays("watching")) << program.log();
  for (const auto& [session, pid] : terminalOf)
    ASSERT_TRUE(program.logSays("GP session: + " + session + " ")) << "the program never saw " << session << "\n"
                                                                     << program.log();
  // Its keybindings are in GNOME's settings, where the daemon reads them.
  ASSERT_TRUE(gp::test::pollUntil([&] {
    auto listed = gp::run({"gsettings", "get", "org.gnome.settings-daemon.plugins.media-keys", "custom-keybindings"},
                          &base_, 10);
    return listed && listed->out.find("glimmerpod-next") != std::string::npos;
  }, 20)) << "the program wrote no keybindings\n" << program.log();
  std::string why;
  auto keyboard = MutterRemoteKeyboard::start(loop, address(), &why);
  ASSERT_TRUE(keyboard) << why;

  // The list's key, with foot in front: a new window of the program's comes
  // forward (the daemon may take a moment to grab a keybinding it just read:
  // the key is pressed again until it does).
  const pid_t app = program.pid();
  const auto appWindows = [&] {
    std::set<std::string> ids;
    for (const auto& w : feed.state()->snapshot().windows)
      if (w.pid == app) ids.insert(w.id);
    return ids;
  };
  // The program's first windows may take the keyboard as they come: foot is
  // brought forward until it holds it, as a user would click it again.
  bool footInFront = false;
  for (int attempt = 0; attempt < 5 && !footInFront; ++attempt) {
    ASSERT_TRUE(feed.workspace()->activate((*terminals)->native(), 0));
    footInFront = pumpUntil([&] {
      const ReportedDesktop seen = feed.state()->snapshot();
      const ReportedWindow* a = seen.activeWindow();
      return a && a->pid == (*terminals)->native();
    }, 3);
  }
  ASSERT_TRUE(footInFront) << "foot was not brought forward";
  const std::set<std::string> before = appWindows();
  const auto listShown = [&] {
    const ReportedDesktop seen = feed.state()->snapshot();
    const ReportedWindow* a = seen.activeWindow();
    return a && a->pid == app && !before.contains(a->id);
  };
  bool shown = false;
  for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
    ASSERT_TRUE(keyboard->tap({kKeysymControl, kKeysymAlt, kKeysymSuper, kKeysymB}));
    shown = pumpUntil(listShown, 3);
  }
  ASSERT_TRUE(shown) << "the list's key opened no window of the program\n" << program.log();
  screenshot("gnome-shell-list");

  // The next-session key, once per session; each ring is looked for on the screen.
  std::string ringSeen;
  // At the first session, another window shown full screen in front for a
  // moment parks the ring; once it goes, the ring shows again, on the
  // screen too (GNOME 48 leaves a window that comes back this soon unseen
  // unless it changes once more: the ring fades back in).
  const auto parkOnce = [&](const std::string& session) {
    if (session != "in-foot") return;
    const ReportedWindow* terminal = windowOf(feed.state()->snapshot(), terminalOf.at(session));
    ASSERT_NE(terminal, nullptr);
    const ScreenRect frame = terminal->frame;
    auto cover = FullScreenCover::show(xwayland);
    ASSERT_TRUE(cover) << "no full-screen window could be shown";
    EXPECT_TRUE(pumpUntil([&] { return !ringAround(xwayland, frame, app); }, 10))
        << "a full-screen window in front does not park the ring\n" << program.log();
    cover.reset();
    EXPECT_TRUE(pumpUntil([&] { return ringShown(xwayland, frame, app, ringSeen); }, 5))
        << "the ring does not show again: " << ringSeen << "; in front: " << [&] {
             // A caption that stays shows only while its terminal has the focus.
             const ReportedDesktop seen = feed.state()->snapshot();
             const ReportedWindow* a = seen.activeWindow();
             return a ? "pid " + std::to_string(a->pid) + " (" + a->title + "), the terminal's is " +
                            std::to_string(terminalOf.at(session))
                      : std::string("no window");
           }() << "\n" << program.log();
  };
  ASSERT_NO_FATAL_FAILURE(visitEverySession(
      program, **terminals, terminalOf,
      {.press = [&] { return keyboard->tap({kKeysymControl, kKeysymAlt, kKeysymSuper, kKeysymN}); },
       .pumpUntil = [&](const std::function<bool()>& done, double seconds) { return pumpUntil(done, seconds); },
       .desktop = [&] { return feed.state()->snapshot(); },
       .ringAround = [&](const ScreenRect& frame) { return ringShown(xwayland, frame, app, ringSeen); },
       .ringSeen = [&] { return ringSeen; },
       .also =
           [&](const std::string& session) {
             screenshot("gnome-shell-next-" + session);
             parkOnce(session);
           }}));
  // The program's own account of the run, in the XML report (GTEST_OUTPUT=xml:…).
  RecordProperty("program_log", program.log());
}

// Mutter's idle monitor through our reading, with a key pressed at the Shell
// through its remote desktop service (input as a keyboard's): the reading
// taken just after each of two keys follows the key, where a reading
// carried forward from the last answer would add the time since.
TEST_F(GnomeShellCompositorTest, IdleReadingsFollowEachKeyPressedAtTheShell) {
  ASSERT_TRUE(pumpUntil([&] { return appBus->nameHasOwner(MutterIdleTime::kService, 200'000); }, 60))
      << "the Shell never offered its idle monitor";
  auto bus = dbus::SessionBus::connect(loop, address());
  ASSERT_TRUE(bus);
  std::shared_ptr<dbus::SessionBus> shared(std::move(*bus));
  std::shared_ptr<MutterIdleTime> idle;
  bool probed = false;
  MutterIdleTime::probe(loop, shared, clock.media(), [&](std::shared_ptr<MutterIdleTime> source) {
    idle = std::move(source);
    probed = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return probed; }, 10));
  ASSERT_TRUE(idle) << "the idle monitor did not answer";
  std::string why;
  auto keyboard = MutterRemoteKeyboard::start(loop, address(), &why);
  ASSERT_TRUE(keyboard) << why;
  // The monitor's own count, asked on a connection of the test's.
  BusPeer tester(loop, address());
  auto shellIdleMs = [&]() -> std::optional<std::uint64_t> {
    sd_bus_message* reply = nullptr;
    std::uint64_t ms = 0;
    const bool ok = sd_bus_call_method(tester.bus(), MutterIdleTime::kService, MutterIdleTime::kPath,
                                       MutterIdleTime::kService, "GetIdletime", nullptr, &reply, "") >= 0 &&
                    sd_bus_message_read(reply, "t", &ms) > 0;
    sd_bus_message_unref(reply);
    return ok ? std::optional(ms) : std::nullopt;
  };

  for (int key = 1; key <= 2; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    loop.runFor(1.5);
    EXPECT_GE(idle->secondsSinceLastInput(), 1.2);
    // A reading may ask the monitor afresh: its answer comes before the key.
    loop.runFor(0.1);
    ASSERT_TRUE(keyboard->tap({kKeysymControl}));
    // Only the loop runs meanwhile, and no reading of ours asks the monitor
    // for us, until the Shell has taken the key (a loaded machine may be slow).
    ASSERT_TRUE(pumpUntil([&] { return shellIdleMs().value_or(UINT64_MAX) < 1000; }, 10))
        << "the Shell never took the key";
    loop.runFor(0.2);
    EXPECT_LT(idle->secondsSinceLastInput(), 1.0) << "the reading missed the key";
    EXPECT_TRUE(pumpUntil([&] { return idle->watching(); }, 10)) << "no user-active watch is armed";
  }
}

}  // namespace
}  // namespace gp::wayland::test
