/*
 * Runs a script inside KWin and passes on what it reports. start() offers the bus object first and
 * then asks who owns KWin's name; the answer sets owner_ and loads the reporter, whose Report
 * calls go to the feed. Commands run the same script text with other settings under a name of
 * their own, kept in oneOffs_ until Done or a timeout clears it.
 */
#include "platform/wayland/kde/KWinDesktop.h"

#include <cerrno>
#include <string_view>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"

namespace gp::wayland {

extern const std::string_view kKWinDesktopScript;

namespace {


}  // namespace

Expected<std::shared_ptr<KWinDesktop>> KWinDesktop::start(MainLoop& loop, dbus::SessionBus& bus,
                                                          KWinDesktopOptions options) {
  // report() uses the clock without checking it.
  if (!options.clock) return makeError("the KWin desktop needs a clock", EINVAL);
  if (auto made = files::makePrivateDir(options.scriptFolder); !made) {
    return makeError("no private folder for the KWin script: " + made.error().message, made.error().code);
  }
  std::shared_ptr<KWinDesktop> desktop(new KWinDesktop(loop, bus, std::move(options)));
  // Made only once the shared pointer exists, because the feed's commands need a weak one. A
  // strong one would be a cycle, as the desktop owns the feed.
  desktop->feed_ = ReportedDesktopFeed::forBackend(loop, std::weak_ptr<DesktopCommands>(desktop),
                                                   desktop->options_.opener, desktop->options_.identify,
                                                   desktop->options_.log, "the KWin script");

  // This name goes into each script's settings as the service to call back, so without it no
  // report could arrive.
  desktop->uniqueName_ = bus.uniqueName();
  if (desktop->uniqueName_.empty()) return makeError("no name on the session bus");
  // The object goes with the desktop, so its methods may hold it plainly.
  KWinDesktop* self = desktop.get();
  dbus::Interface report(kReportInterface);
  report.method("Report", "s", "", [self](dbus::MethodCall& call) { self->report(call); })
      .method("Done", "sb", "", [self](dbus::MethodCall& call) { self->done(call); });
  // Offered before KWin is looked for, so that the object is there when the script's first report
  // comes.
  auto object = dbus::ExportedObject::add(bus, kReportPath, std::move(report));
  if (!object) return makeError("cannot offer the report object: " + object.error().message, object.error().code);
  desktop->object_ = std::move(*object);
  desktop->findKWin();
  return desktop;
}

KWinDesktop::KWinDesktop(MainLoop& loop, dbus::SessionBus& bus, KWinDesktopOptions options)
    : loop_(loop), options_(std::move(options)), bus_(bus), scripting_(bus) {}

KWinDesktop::~KWinDesktop() {
  // The object's handlers hold a plain pointer to this, so it goes before anything they use.
  object_.reset();
  // Sent without a reply and written out now: the app may be ending.
  bool sent = false;
  auto drop = [&](const std::string& plugin) {
    // The file is removed whether or not the unload could be sent.
    if (scripting_.unloadScript(plugin)) sent = true;
    (void)files::remove(files::joinPath(options_.scriptFolder, plugin + ".js"));
  };
  if (reporterLoaded_) drop(reporterName());
  for (const std::string& plugin : oneOffs_) drop(plugin);
  if (sent) bus_.flush();
}

void KWinDesktop::note(const std::string& line) const {
  if (options_.log) options_.log->log("GP desktop:", line);
}

void KWinDesktop::findKWin() {
  // The callback is bound through weak_, so an answer that comes after the desktop is gone does
  // not reach it.
  auto asked = bus_.askOwner(kKWinService,
                             weak_.bind([](KWinDesktop& self, Expected<std::string> owner) { self.kwinIs(owner); }));
  if (!asked) note("cannot look for KWin: " + asked.error().message);
}

void KWinDesktop::kwinIs(const Expected<std::string>& owner) {
  if (!owner) {
    note("KWin is not on the session bus (" + owner.error().message + "): native windows stay unseen");
    return;
  }
  // Set before the reporter is loaded: fromKWin() refuses each call while it is empty, the first
  // report included.
  owner_ = *owner;
  // A reporter left by a run that ended without unloading it goes first.
  unload(reporterName());
  runScript(reporterName(), scriptText(reporterName(), std::nullopt, std::nullopt));
  // Set without waiting for the load's outcome, so the destructor asks for an unload even if the
  // load is still under way.
  reporterLoaded_ = true;
}

std::string KWinDesktop::scriptText(const std::string& plugin, const std::optional<std::string>& activate,
                                    std::optional<int> desktop) const {
  // The settings are written as JSON, so quotes in a window id stay inside their string. For
  // showDesktop(2) "desktop" is 2 and "activate" null; the reporter has null for both.
  nlohmann::json settings = {{"service", uniqueName_}, {"path", kReportPath}, {"script", plugin}};
  settings["activate"] = activate ? nlohmann::json(*activate) : nlohmann::json(nullptr);
  settings["desktop"] = desktop ? nlohmann::json(*desktop) : nlohmann::json(nullptr);
  return "const gp = " + json::writeSorted(settings, false) + ";\n" + std::string(kKWinDesktopScript);
}

void KWinDesktop::runScript(const std::string& plugin, const std::string& text) {
  const std::string path = files::joinPath(options_.scriptFolder, plugin + ".js");
  // KWin is given only the path, so the whole text must be in place before the load is asked for.
  auto written = files::writeAtomic(path, text, files::WriteOptions::inPrivateFolder(options_.scriptFolder));
  if (!written) {
    note("cannot write the KWin script: " + written.error().message);
    return;
  }
  auto asked = scripting_.loadScript(path, plugin, weak_.bind([plugin](KWinDesktop& self, Expected<std::int32_t> id) {
    // A load fails in two ways: the call brings an error, or it succeeds with a negative id, which
    // has no error text to show.
    if (!id || *id < 0) {
      self.note("KWin did not load the script " + plugin + " (" +
                (id ? std::string("no error") : id.error().message) + ")");
      return;
    }
    // start() runs every script loaded and not yet running.
    (void)self.scripting_.start();
  }));
  if (!asked) note("cannot ask KWin to load a script: " + asked.error().message);
}

void KWinDesktop::unload(const std::string& plugin) {
  (void)scripting_.unloadScript(plugin);
}

void KWinDesktop::runOnce(const std::optional<std::string>& activate, std::optional<int> desktop) {
  if (!owner_) {
    note("KWin is not reached yet: nothing to bring forward");
    return;
  }
  // KWin keeps one script per name, so a fresh number lets requests run beside the reporter and
  // each other: "glimmerpod-once-1", then "glimmerpod-once-2".
  const std::string plugin = options_.scriptPrefix + "-once-" + std::to_string(nextOneOff_++);
  // Entered before the script runs, so done() knows the name. If the script cannot be written or
  // loaded, the timer below takes the entry out.
  oneOffs_.insert(plugin);
  runScript(plugin, scriptText(plugin, activate, desktop));
  // A script that never says it is done is unloaded all the same.
  loop_.after(kOneOffSeconds, weak_.bind([plugin](KWinDesktop& self) {
    // Whichever of this timer and done() comes first erases the name and cleans up; the other then
    // finds nothing to do.
    if (self.oneOffs_.erase(plugin) > 0) {
      self.unload(plugin);
      (void)files::remove(files::joinPath(self.options_.scriptFolder, plugin + ".js"));
    }
  }));
}

void KWinDesktop::activateWindow(const std::string& id) { runOnce(id, std::nullopt); }

void KWinDesktop::showDesktop(int desktop) { runOnce(std::nullopt, desktop); }

bool KWinDesktop::fromKWin(dbus::MethodCall& call) const {
  // Compares connection names, so another program on the bus is refused, and so is everyone until
  // KWin's owner is known.
  if (owner_ && *owner_ == call.sender()) return true;
  call.fail("org.freedesktop.DBus.Error.AccessDenied", "only KWin reports here");
  return false;
}

void KWinDesktop::report(dbus::MethodCall& call) {
  if (!fromKWin(call)) return;
  std::string json;
  if (!call.read(json)) return;
  // Only reports the feed accepts are counted.
  if (feed_->take(json, options_.clock->now())) ++reportsTaken_;
}

void KWinDesktop::done(dbus::MethodCall& call) {
  if (!fromKWin(call)) return;
  std::string plugin;
  bool ok = false;
  if (!call.read(plugin, ok)) return;
  // The name comes from the message, so only a one-off still waiting is acted on. The reporter's
  // own name, or one already timed out, changes nothing.
  if (oneOffs_.erase(plugin) > 0) {
    unload(plugin);
    (void)files::remove(files::joinPath(options_.scriptFolder, plugin + ".js"));
    if (!ok) note("KWin no longer has the window to bring forward");
  }
}

}  // namespace gp::wayland
