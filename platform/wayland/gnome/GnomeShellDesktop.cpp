#include "platform/wayland/gnome/GnomeShellDesktop.h"

#include <cerrno>
#include <cstring>

#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemLog.h"
#include "platform/wayland/gnome/ShellExtensionState.h"

namespace gp::wayland {
namespace {

constexpr const char* kDBus = "org.freedesktop.DBus";
constexpr const char* kDBusPath = "/org/freedesktop/DBus";

}  // namespace

Expected<std::shared_ptr<GnomeShellDesktop>> GnomeShellDesktop::start(MainLoop& loop, dbus::SessionBus& bus,
                                                                      GnomeShellDesktopOptions options) {
  if (!options.clock) return makeError("the GNOME Shell desktop needs a clock", EINVAL);
  std::shared_ptr<GnomeShellDesktop> desktop(new GnomeShellDesktop(bus, std::move(options)));
  desktop->feed_ = ReportedDesktopFeed::forBackend(loop, std::weak_ptr<DesktopCommands>(desktop),
                                                   desktop->options_.opener, desktop->options_.identify,
                                                   desktop->options_.log, "the GNOME Shell extension");
  if (auto heard = desktop->listen(); !heard) return heard.error();
  return desktop;
}

GnomeShellDesktop::GnomeShellDesktop(dbus::SessionBus& bus, GnomeShellDesktopOptions options)
    : options_(std::move(options)), calls_(bus) {}

GnomeShellDesktop::~GnomeShellDesktop() {
  changedMatch_.reset();
  ownerMatch_.reset();
}

void GnomeShellDesktop::note(const std::string& line) const {
  if (options_.log) options_.log->log("GP desktop:", line);
}

Expected<void> GnomeShellDesktop::listen() {
  sd_bus* bus = calls_.bus().bus();
  sd_bus_slot* s = nullptr;
  // The daemon lets through only signals sent by the name's owner.
  int r = sd_bus_match_signal_async(bus, &s, kShellWindowsService, kShellWindowsPath, kShellWindowsInterface,
                                    "Changed", onChanged, nullptr, this);
  if (r < 0) return makeError(std::string("cannot follow the GNOME Shell extension: ") + std::strerror(-r), -r);
  changedMatch_ = calls_.bus().slot(s);
  const std::string rule = std::string("type='signal',sender='") + kDBus + "',path='" + kDBusPath +
                           "',interface='" + kDBus + "',member='NameOwnerChanged',arg0='" + kShellWindowsService +
                           "'";
  r = sd_bus_add_match_async(bus, &s, rule.c_str(), onOwnerChanged, nullptr, this);
  if (r < 0) return makeError(std::string("cannot follow the GNOME Shell extension: ") + std::strerror(-r), -r);
  ownerMatch_ = calls_.bus().slot(s);
  std::weak_ptr<GnomeShellDesktop> weak = weak_from_this();
  auto asked = calls_.askOwner(kShellWindowsService, [weak](const std::optional<std::string>& owner, const std::string&) {
    if (auto self = weak.lock()) self->ownerIs(owner.value_or(""));
  });
  if (!asked) return asked.error();
  return {};
}

void GnomeShellDesktop::ownerIs(const std::string& owner) {
  if (owner.empty()) {
    // Its windows are no longer known.
    if (owner_) take(R"({"windows": []})");
    owner_.reset();
    if (!saidMissing_) {
      saidMissing_ = true;
      askShellWhyMissing();
    }
    return;
  }
  owner_ = owner;
  saidMissing_ = false;
  readAll();
}

// The Shell's own word on the extension (enabled, disabled, out of date,
// failed and why, unknown until the next login), so the log never guesses;
// a Shell that cannot be asked gets the general advice.
void GnomeShellDesktop::askShellWhyMissing() {
  const std::string unseen = ": native windows stay unseen and cannot be raised";
  const std::string advice = std::string("the GNOME Shell extension ") + kShellExtensionUuid +
                             " is not enabled" + unseen + " (install the app with its installer, then "
                             "`gnome-extensions enable " + kShellExtensionUuid + "` and log in again)";
  std::weak_ptr<GnomeShellDesktop> weak = weak_from_this();
  auto asked = calls_.call(
      kGnomeShellService, kGnomeShellPath, kGnomeShellExtensionsInterface, "GetExtensionInfo",
      [](sd_bus_message* m) { return sd_bus_message_append(m, "s", kShellExtensionUuid); },
      [weak, unseen, advice](sd_bus_message* reply) {
        auto self = weak.lock();
        // It came meanwhile: nothing is missing.
        if (!self || self->owner_) return;
        auto info = readShellExtensionInfo(reply);
        self->note(info ? describeShellExtension(*info, kShellExtensionUuid) + unseen : advice);
      });
  if (!asked) note(advice);
}

void GnomeShellDesktop::readAll() {
  std::weak_ptr<GnomeShellDesktop> weak = weak_from_this();
  const std::string owner = *owner_;
  auto asked = calls_.call(owner, kShellWindowsPath, kShellWindowsInterface, "GetWindows", {},
                           [weak](sd_bus_message* reply) {
                             auto self = weak.lock();
                             if (!self) return;
                             const char* json = nullptr;
                             if (sd_bus_message_is_method_error(reply, nullptr) ||
                                 sd_bus_message_read(reply, "s", &json) < 0 || !json) {
                               self->note("the GNOME Shell extension did not list the windows (" +
                                          BusCalls::errorText(reply) + ")");
                               return;
                             }
                             self->take(json);
                           });
  if (!asked) note("cannot ask the GNOME Shell extension: " + asked.error().message);
}

void GnomeShellDesktop::take(const char* json) { feed_->take(json, options_.clock->now()); }

void GnomeShellDesktop::activateWindow(const std::string& id) {
  if (!owner_) {
    note("cannot bring a window forward: the GNOME Shell extension is not enabled");
    return;
  }
  std::weak_ptr<GnomeShellDesktop> weak = weak_from_this();
  (void)calls_.call(
      *owner_, kShellWindowsPath, kShellWindowsInterface, "Activate",
      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", id.c_str()); },
      [weak](sd_bus_message* reply) {
        auto self = weak.lock();
        int found = 0;
        if (!self) return;
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "b", &found) < 0) {
          self->note("GNOME Shell did not bring the window forward (" + BusCalls::errorText(reply) + ")");
        } else if (!found) {
          self->note("GNOME Shell no longer has the window to bring forward");
        }
      });
}

void GnomeShellDesktop::showDesktop(int desktop) {
  if (!owner_) return;
  (void)calls_.call(*owner_, kShellWindowsPath, kShellWindowsInterface, "ShowWorkspace",
                    [desktop](sd_bus_message* m) { return sd_bus_message_append(m, "i", static_cast<std::int32_t>(desktop)); },
                    {});
}

int GnomeShellDesktop::onChanged(sd_bus_message* m, void* data, sd_bus_error*) {
  auto* self = static_cast<GnomeShellDesktop*>(data);
  const char* sender = sd_bus_message_get_sender(m);
  if (!self->owner_ || !sender || *self->owner_ != sender) return 0;
  const char* json = nullptr;
  if (sd_bus_message_read(m, "s", &json) < 0 || !json) return 0;
  self->take(json);
  return 0;
}

int GnomeShellDesktop::onOwnerChanged(sd_bus_message* m, void* data, sd_bus_error*) {
  auto* self = static_cast<GnomeShellDesktop*>(data);
  const char* sender = sd_bus_message_get_sender(m);
  if (!sender || std::strcmp(sender, kDBus) != 0) return 0;
  const char* name = nullptr;
  const char* before = nullptr;
  const char* after = nullptr;
  if (sd_bus_message_read(m, "sss", &name, &before, &after) < 0 || !name || !after) return 0;
  if (std::strcmp(name, kShellWindowsService) != 0) return 0;
  self->ownerIs(after);
  return 0;
}

}  // namespace gp::wayland
