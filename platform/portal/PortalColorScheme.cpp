#include "platform/portal/PortalColorScheme.h"

namespace gp::portal {

using dbus::SessionBus;

namespace {

constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

// The value comes in one variant (ReadOne, the signal) or two (Read).
std::optional<uint32_t> readScheme(dbus::Message& m) {
  dbus::Variant value;
  if (!m.read(value)) return std::nullopt;
  return value.get<uint32_t>();
}

}  // namespace

Expected<std::unique_ptr<PortalColorScheme>> PortalColorScheme::start(std::shared_ptr<SessionBus> bus, Sink sink) {
  if (!bus) return makeError("there is no session bus");
  std::unique_ptr<PortalColorScheme> portal(new PortalColorScheme(std::move(bus), std::move(sink)));
  // Heard before the first read is answered, so no change falls between them.
  auto match = portal->settings_.onSettingChanged(
      portal->weak_.bind([](PortalColorScheme& p, dbus::Message& m) { p.changed(m); }));
  if (!match) return makeError("cannot follow the desktop portal's settings");
  portal->match_ = std::move(*match);
  portal->read("ReadOne");
  return portal;
}

PortalColorScheme::PortalColorScheme(std::shared_ptr<SessionBus> bus, Sink sink)
    : bus_(std::move(bus)), settings_(*bus_), sink_(std::move(sink)) {}

PortalColorScheme::~PortalColorScheme() = default;

void PortalColorScheme::read(const char* method) {
  if (!settings_.read(method, kNamespace, kKey,
                      weak_.bind([](PortalColorScheme& p, dbus::Message& reply) { p.answered(reply); })))
    sink_(std::nullopt);
}

void PortalColorScheme::answered(dbus::Message& reply) {
  if (reply.isError()) {
    // Portals before ReadOne have only Read, which wraps the value once more.
    if (!triedOldRead_ && reply.isError("org.freedesktop.DBus.Error.UnknownMethod")) {
      triedOldRead_ = true;
      read("Read");
      return;
    }
    sink_(std::nullopt);
    return;
  }
  sink_(readScheme(reply));
}

void PortalColorScheme::changed(dbus::Message& signal) {
  std::string space, key;
  if (!signal.read(space, key) || space != kNamespace || key != kKey) return;
  sink_(readScheme(signal));
}

}  // namespace gp::portal
