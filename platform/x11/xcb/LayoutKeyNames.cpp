/*
 * Names keys by asking an XkbKeyboard for the key's unmodified keysym and turning that into a
 * label, while a listener on the shared events feeds that keyboard what the server reports.
 */
#include "platform/x11/xcb/LayoutKeyNames.h"

#include "platform/x11/X11Keys.h"
#include "platform/x11/KeysymLabel.h"

namespace gp::x11 {

std::shared_ptr<LayoutKeyNames> LayoutKeyNames::create(std::shared_ptr<SystemEvents> events) {
  auto keyboard = XkbKeyboard::create(events->x().c());
  if (!keyboard) return nullptr;
  events->x().flush();
  return std::shared_ptr<LayoutKeyNames>(new LayoutKeyNames(std::move(events), std::move(keyboard)));
}

LayoutKeyNames::LayoutKeyNames(std::shared_ptr<SystemEvents> events, std::unique_ptr<XkbKeyboard> keyboard)
    : events_(std::move(events)), keyboard_(std::move(keyboard)) {
  // The listener holds a bare pointer, so keyboard_ must stay the same object for as long as
  // listener_ lives.
  XkbKeyboard* raw = keyboard_.get();
  listener_ = events_->addListener([raw](const xcb_generic_event_t& e) { raw->handle(e); });
}

LayoutKeyNames::~LayoutKeyNames() = default;

std::optional<std::string> LayoutKeyNames::keyName(std::uint32_t keyCode) const {
  // Checked before the narrowing cast: 0x10004 would otherwise pass as key 4.
  if (keyCode > 0xFFFF) return std::nullopt;
  const uint32_t xKeycode = xKeycodeFor(static_cast<uint16_t>(keyCode));
  if (xKeycode == 0) return std::nullopt;
  return keysymLabel(keyboard_->baseKeysym(xKeycode));
}

}  // namespace gp::x11
