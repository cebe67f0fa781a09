#include "platform/wayland/kde/KWinDesktop.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"

namespace gp::wayland {

extern const std::string_view kKWinDesktopScript;

namespace {

constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScripting = "org.kde.kwin.Scripting";

}  // namespace

const sd_bus_vtable* KWinDesktop::vtable() {
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Report", "s", "", onReport, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Done", "sb", "", onDone, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };
  return table;
}

Expected<std::shared_ptr<KWinDesktop>> KWinDesktop::start(MainLoop& loop, dbus::SessionBus& bus,
                                                          KWinDesktopOptions options) {
  if (!options.clock) return makeError("the KWin desktop needs a clock", EINVAL);
  if (auto made = files::makePrivateDir(options.scriptFolder); !made) {
    return makeError("no private folder for the KWin script: " + made.error().message, made.error().code);
  }
  std::shared_ptr<KWinDesktop> desktop(new KWinDesktop(loop, bus, std::move(options)));
  desktop->feed_ = ReportedDesktopFeed::forBackend(loop, std::weak_ptr<DesktopCommands>(desktop),
                                                   desktop->options_.opener, desktop->options_.identify,
                                                   desktop->options_.log, "the KWin script");

  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus.bus(), &unique) < 0 || !unique) return makeError("no name on the session bus");
  desktop->uniqueName_ = unique;
  sd_bus_slot* s = nullptr;
  const int r = sd_bus_add_object_vtable(bus.bus(), &s, kReportPath, kReportInterface, vtable(), desktop.get());
  if (r < 0) return makeError(std::string("cannot offer the report object: ") + std::strerror(-r), -r);
  desktop->object_ = bus.slot(s);
  desktop->findKWin();
  return desktop;
}

KWinDesktop::KWinDesktop(MainLoop& loop, dbus::SessionBus& bus, KWinDesktopOptions options)
    : loop_(loop), options_(std::move(options)), calls_(bus) {}

KWinDesktop::~KWinDesktop() {
  object_.reset();
  // Sent without a reply and written out now: the app may be ending.
  sd_bus* bus = calls_.bus().bus();
  bool sent = false;
  auto drop = [&](const std::string& plugin) {
    if (sd_bus_call_method_async(bus, nullptr, kKWinService, kScriptingPath, kScripting, "unloadScript", nullptr,
                                 nullptr, "s", plugin.c_str()) >= 0)
      sent = true;
    (void)files::remove(files::joinPath(options_.scriptFolder, plugin + ".js"));
  };
  if (reporterLoaded_) drop(kKWinReporterName);
  for (const std::string& plugin : oneOffs_) drop(plugin);
  if (sent) sd_bus_flush(bus);
}

void KWinDesktop::note(const std::string& line) const {
  if (options_.log) options_.log->log("GP desktop:", line);
}

void KWinDesktop::findKWin() {
  std::weak_ptr<KWinDesktop> weak = weak_from_this();
  auto asked = calls_.askOwner(kKWinService, [weak](const std::optional<std::string>& owner, const std::string& why) {
    auto self = weak.lock();
    if (!self) return;
    if (!owner) {
      self->note("KWin is not on the session bus (" + why + "): native windows stay unseen");
      return;
    }
    self->owner_ = owner;
    // A reporter left by a run that ended without unloading it goes first.
    self->unload(kKWinReporterName);
    self->runScript(kKWinReporterName, self->scriptText(kKWinReporterName, std::nullopt, std::nullopt));
    self->reporterLoaded_ = true;
  });
  if (!asked) note("cannot look for KWin: " + asked.error().message);
}

std::string KWinDesktop::scriptText(const std::string& plugin, const std::optional<std::string>& activate,
                                    std::optional<int> desktop) const {
  nlohmann::json settings = {{"service", uniqueName_}, {"path", kReportPath}, {"script", plugin}};
  settings["activate"] = activate ? nlohmann::json(*activate) : nlohmann::json(nullptr);
  settings["desktop"] = desktop ? nlohmann::json(*desktop) : nlohmann::json(nullptr);
  return "const gp = " + json::writeSorted(settings, false) + ";\n" + std::string(kKWinDesktopScript);
}

void KWinDesktop::runScript(const std::string& plugin, const std::string& text) {
  const std::string path = files::joinPath(options_.scriptFolder, plugin + ".js");
  auto written = files::writeAtomic(path, text, files::WriteOptions::inPrivateFolder(options_.scriptFolder));
  if (!written) {
    note("cannot write the KWin script: " + written.error().message);
    return;
  }
  std::weak_ptr<KWinDesktop> weak = weak_from_this();
  auto asked = calls_.call(
      kKWinService, kScriptingPath, kScripting, "loadScript",
      [&](sd_bus_message* m) { return sd_bus_message_append(m, "ss", path.c_str(), plugin.c_str()); },
      [weak, plugin](sd_bus_message* reply) {
        auto self = weak.lock();
        if (!self) return;
        std::int32_t id = -1;
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "i", &id) < 0 || id < 0) {
          self->note("KWin did not load the script " + plugin + " (" + BusCalls::errorText(reply) + ")");
          return;
        }
        // start() runs every script loaded and not yet running.
        (void)self->calls_.call(kKWinService, kScriptingPath, kScripting, "start", {}, {});
      });
  if (!asked) note("cannot ask KWin to load a script: " + asked.error().message);
}

void KWinDesktop::unload(const std::string& plugin) {
  (void)calls_.call(kKWinService, kScriptingPath, kScripting, "unloadScript",
                    [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", plugin.c_str()); }, {});
}

void KWinDesktop::runOnce(const std::optional<std::string>& activate, std::optional<int> desktop) {
  if (!owner_) {
    note("KWin is not reached yet: nothing to bring forward");
    return;
  }
  const std::string plugin = "glimmerpod-once-" + std::to_string(nextOneOff_++);
  oneOffs_.insert(plugin);
  runScript(plugin, scriptText(plugin, activate, desktop));
  // A script that never says it is done is unloaded all the same.
  loop_.after(kOneOffSeconds, [weak = weak_from_this(), plugin] {
    if (auto self = weak.lock(); self && self->oneOffs_.erase(plugin) > 0) {
      self->unload(plugin);
      (void)files::remove(files::joinPath(self->options_.scriptFolder, plugin + ".js"));
    }
  });
}

void KWinDesktop::activateWindow(const std::string& id) { runOnce(id, std::nullopt); }

void KWinDesktop::showDesktop(int desktop) { runOnce(std::nullopt, desktop); }

bool KWinDesktop::fromKWin(sd_bus_message* m, sd_bus_error* error) const {
  const char* sender = sd_bus_message_get_sender(m);
  if (owner_ && sender && *owner_ == sender) return true;
  sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, "only KWin reports here");
  return false;
}

int KWinDesktop::onReport(sd_bus_message* m, void* data, sd_bus_error* error) {
  auto* self = static_cast<KWinDesktop*>(data);
  if (!self->fromKWin(m, error)) return -EACCES;
  const char* json = nullptr;
  if (sd_bus_message_read(m, "s", &json) < 0 || !json) return -EINVAL;
  if (self->feed_->take(json, self->options_.clock->now())) ++self->reportsTaken_;
  return sd_bus_reply_method_return(m, "");
}

int KWinDesktop::onDone(sd_bus_message* m, void* data, sd_bus_error* error) {
  auto* self = static_cast<KWinDesktop*>(data);
  if (!self->fromKWin(m, error)) return -EACCES;
  const char* plugin = nullptr;
  int ok = 0;
  if (sd_bus_message_read(m, "sb", &plugin, &ok) < 0 || !plugin) return -EINVAL;
  if (self->oneOffs_.erase(plugin) > 0) {
    self->unload(plugin);
    (void)files::remove(files::joinPath(self->options_.scriptFolder, std::string(plugin) + ".js"));
    if (!ok) self->note("KWin no longer has the window to bring forward");
  }
  return sd_bus_reply_method_return(m, "");
}

}  // namespace gp::wayland
