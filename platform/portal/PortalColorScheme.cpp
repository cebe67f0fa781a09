#include "platform/portal/PortalColorScheme.h"

#include <cstring>

namespace gp::portal {

using dbus::SessionBus;

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

// The value comes in one variant (ReadOne, the signal) or two (Read).
std::optional<uint32_t> readScheme(sd_bus_message* m) {
  for (int depth = 0; depth < 3; ++depth) {
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(m, &type, &contents) <= 0) return std::nullopt;
    if (type == SD_BUS_TYPE_VARIANT) {
      if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents) < 0) return std::nullopt;
      continue;
    }
    uint32_t value = 0;
    if (type != SD_BUS_TYPE_UINT32 || sd_bus_message_read_basic(m, SD_BUS_TYPE_UINT32, &value) < 0)
      return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

Expected<std::unique_ptr<PortalColorScheme>> PortalColorScheme::start(MainLoop& loop, const std::string& address,
                                                                      Sink sink, std::shared_ptr<SessionBus> shared) {
  auto bus = SessionBus::shareOr(std::move(shared), loop, address);
  if (!bus) return bus.error();
  std::unique_ptr<PortalColorScheme> portal(new PortalColorScheme(std::move(*bus), std::move(sink)));
  sd_bus_slot* s = nullptr;
  // Heard before the first read is answered, so no change falls between them.
  if (sd_bus_match_signal_async(portal->bus_->bus(), &s, nullptr, kPortalPath, kSettings, "SettingChanged", onChanged,
                                nullptr, portal.get()) < 0)
    return makeError("cannot follow the desktop portal's settings");
  portal->match_ = portal->bus_->slot(s);
  portal->read("ReadOne");
  return portal;
}

PortalColorScheme::PortalColorScheme(std::shared_ptr<SessionBus> bus, Sink sink)
    : bus_(std::move(bus)), sink_(std::move(sink)) {}

PortalColorScheme::~PortalColorScheme() {
  call_.reset();
  match_.reset();
}

void PortalColorScheme::read(const char* method) {
  sd_bus_slot* s = nullptr;
  if (sd_bus_call_method_async(bus_->bus(), &s, kPortal, kPortalPath, kSettings, method, onReply, this, "ss",
                               kNamespace, kKey) < 0) {
    sink_(std::nullopt);
    return;
  }
  call_ = bus_->slot(s);
  bus_->kick();
}

int PortalColorScheme::onReply(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* p = static_cast<PortalColorScheme*>(self);
  if (sd_bus_message_is_method_error(m, nullptr)) {
    // Portals before ReadOne have only Read, which wraps the value once more.
    if (!p->triedOldRead_ && sd_bus_message_is_method_error(m, "org.freedesktop.DBus.Error.UnknownMethod")) {
      p->triedOldRead_ = true;
      p->read("Read");
      return 0;
    }
    p->sink_(std::nullopt);
    return 0;
  }
  p->sink_(readScheme(m));
  return 0;
}

int PortalColorScheme::onChanged(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* p = static_cast<PortalColorScheme*>(self);
  const char* space = nullptr;
  const char* key = nullptr;
  if (sd_bus_message_read(m, "ss", &space, &key) < 0) return 0;
  if (std::strcmp(space, kNamespace) != 0 || std::strcmp(key, kKey) != 0) return 0;
  p->sink_(readScheme(m));
  return 0;
}

}  // namespace gp::portal
