/*
 * Builds a private desktop for accessibility tests: a virtual display, a session bus of its own,
 * an optional window manager and one Chromium process group on top of them. start() has to succeed
 * first, because the switch and the browser launch use the display and bus it creates without
 * checking them. Settings, profile and sockets go under the object's temporary folder, which
 * start() and showUrl() must name alike. Destruction takes the pieces down from the browser to the
 * display.
 */
#include "tests/support/QuietSpawn.h"
#include "tests/atspi/ChromiumDesktop.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/foundation/Process.h"

namespace gp::atspitest {

namespace {

bool runnable(const char* path) { return ::access(path, X_OK) == 0; }

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";

}  // namespace

// Names the first program not found, or returns an empty string when all four can be run; the
// fixture skips its tests with this text.
std::string ChromiumDesktop::missing() {
  if (!runnable(kChromium)) return "chromium is not installed";
  if (!runnable(kLauncher)) return "at-spi2-core is not installed";
  if (!runnable("/usr/bin/Xvfb")) return "Xvfb is not installed";
  if (!runnable("/usr/bin/dbus-daemon")) return "dbus-daemon is not installed";
  return {};
}

ChromiumDesktop::ChromiumDesktop() = default;

// The test on browser_ matters: kill with a pid of 0 would signal the test's own process group.
ChromiumDesktop::~ChromiumDesktop() {
  if (browser_ > 0) {
    // The browser's helpers share its process group.
    ::kill(-browser_, SIGTERM);
    // Waits up to 200 x 10 ms, about two seconds, for the group's leader to exit; the SIGKILL
    // afterwards ends helpers that outlived it.
    for (int i = 0; i < 200 && ::waitpid(browser_, nullptr, WNOHANG) != browser_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(-browser_, SIGKILL);
    ::waitpid(browser_, nullptr, WNOHANG);
  }
  bus_.reset();
  windowManager_.reset();
  display_.reset();
}

bool ChromiumDesktop::start(int width, int height) {
  display_ = x11test::VirtualDisplay::start(width, height);
  if (!display_) return false;
  // The bus launcher puts its socket in the runtime folder and reads the
  // display: both ours, inherited through the session bus's activation.
  const std::string runtime = dir_.path() + "/run";
  ::mkdir(runtime.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // The launcher keeps the switch in the desktop's settings: here in memory,
  // never in the user's.
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  ::setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
  ::setenv("DISPLAY", display_->name.c_str(), 1);
  // Comes after the setenv calls, since the bus can only inherit what is set when it starts.
  bus_ = x11test::PrivateBus::start(x11test::PrivateBus::Services::Installed);  // the accessibility bus starts on demand
  return bus_ != nullptr;
}

bool ChromiumDesktop::startWindowManager() {
  if (!display_) return false;
  windowManager_ = x11test::WindowManager::start(display_->name);
  return windowManager_ != nullptr;
}

// Connects separately from the bus connection under test, so the change arrives there as another
// program's. Each step runs only if the one before succeeded, leaving the first error in r.
bool ChromiumDesktop::setAccessibility(bool on) {
  sd_bus* bus = nullptr;
  int r = sd_bus_new(&bus);
  if (r >= 0) r = sd_bus_set_address(bus, bus_->address.c_str());
  // Makes sd-bus introduce itself to the bus daemon; otherwise it would treat the socket as a
  // direct link to a peer.
  if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
  if (r >= 0) r = sd_bus_start(bus);
  if (r >= 0) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // Blocks until the service replies, so a refusal also ends in false.
    r = sd_bus_set_property(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "IsEnabled", &error, "b",
                            on ? 1 : 0);
    sd_bus_error_free(&error);
  }
  if (bus) sd_bus_flush_close_unref(bus);
  return r >= 0;
}

pid_t ChromiumDesktop::showPage(const std::string& page, bool accessible, int x, int y, int width, int height) {
  // A relative page such as "two-terminals.html#alpha" is looked up in the tests' pages folder,
  // and its fragment reaches the browser unchanged.
  const std::string url =
      std::string("file://") + (page.starts_with("/") ? page : GP_SOURCE_DIR + std::string("/tests/atspi/pages/") + page);
  return showUrl(url, accessible, x, y, width, height);
}

// Returns once the process is spawned, without waiting for a window, so callers poll for the page;
// -1 means the spawn failed.
pid_t ChromiumDesktop::showUrl(const std::string& url, bool accessible, int x, int y, int width, int height,
                               double scale, const std::string& program) {
  std::vector<std::string> argv = {program.empty() ? std::string(kChromium) : program,
                                   "--no-sandbox",
                                   "--user-data-dir=" + dir_.path() + "/profile",
                                   "--no-first-run",
                                   "--no-default-browser-check",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-gpu",
                                   "--password-store=basic",
                                   // No bar above the page warning of the flags a test needs.
                                   "--test-type",
                                   "--force-device-scale-factor=" + std::to_string(scale),
                                   "--window-position=" + std::to_string(x) + "," + std::to_string(y),
                                   "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                   "--app=" + url};
  // Goes in at position 1 because argv[0] must stay the program.
  if (accessible) argv.insert(argv.begin() + 1, "--force-renderer-accessibility");
  std::vector<std::string> env = {"DISPLAY=" + display_->name,
                                  "DBUS_SESSION_BUS_ADDRESS=" + bus_->address,
                                  "HOME=" + dir_.path(),
                                  "XDG_RUNTIME_DIR=" + dir_.path() + "/run",
                                  "XDG_CONFIG_HOME=" + dir_.path() + "/config",
                                  "XDG_CACHE_HOME=" + dir_.path() + "/cache",
                                  "GSETTINGS_BACKEND=memory",
                                  "PATH=/usr/bin:/bin"};
  // The browser needs a group of its own, as the destructor signals the negated pid.
  auto pid = ::gp::test::spawnQuietGroup(argv, env);
  if (!pid) return -1;
  browser_ = *pid;
  return browser_;
}

}  // namespace gp::atspitest
