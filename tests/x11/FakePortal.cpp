/*
 * Serves one stored color scheme over D-Bus and announces changes to it. The read handlers go
 * through askedForScheme(), which counts the call and sends the NotFound error itself, so they
 * reply only when it returns true. The two change methods use settings_ unchecked: call them only
 * once ok() is true.
 */
#include "tests/x11/FakePortal.h"

namespace gp::x11test {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";

}  // namespace

FakePortal::FakePortal(MainLoop& loop, const std::string& address, uint32_t colorScheme, bool hasReadOne)
    : scheme_(colorScheme) {
  auto bus = dbus::SessionBus::connect(loop, address);
  if (!bus) return;
  bus_ = std::move(*bus);
  dbus::Interface settings(kSettings);
  // The older call wraps the value in one variant more.
  settings.method("Read", "ss", "v", [this](dbus::MethodCall& call) {
    if (askedForScheme(call)) call.reply(dbus::InVariant<dbus::InVariant<uint32_t>>{{scheme_}});
  });
  if (hasReadOne) {
    // One variant here: scheme 1 goes out as a variant holding 1, where Read sends a variant
    // holding a variant holding 1.
    settings.method("ReadOne", "ss", "v", [this](dbus::MethodCall& call) {
      if (askedForScheme(call)) call.reply(dbus::InVariant<uint32_t>{scheme_});
    });
  }
  settings.signal("SettingChanged", "ssv");
  auto object = dbus::ExportedObject::add(*bus_, kPortalPath, std::move(settings));
  if (!object) return;
  settings_ = std::move(*object);
  // Claimed after the export, so a client that sees the name finds the settings object.
  bus_->requestName(kPortalName);
  // Only the daemon answers this one, so waiting for it here is safe; it
  // answers after the request above.
  named_ = bus_->nameHasOwner(kPortalName);
}

bool FakePortal::askedForScheme(dbus::MethodCall& call) {
  // Counted before the arguments are looked at, so refused reads count too.
  ++reads;
  std::string space, key;
  if (!call.read(space, key)) return false;
  if (space == kAppearance && key == "color-scheme") return true;
  call.fail("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
  return false;
}

void FakePortal::setColorScheme(uint32_t value) {
  // Stored before the signal goes out, so a client that reads back on hearing it gets the new
  // value.
  scheme_ = value;
  settings_->emit("SettingChanged", kAppearance, "color-scheme", dbus::InVariant<uint32_t>{value});
}

void FakePortal::changeOtherSetting() {
  settings_->emit("SettingChanged", kAppearance, "accent-color", dbus::InVariant<uint32_t>{1});
}

}  // namespace gp::x11test
