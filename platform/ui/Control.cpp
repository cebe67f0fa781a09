/*
 * Keeps a control's state and runs its action; the setters here return early when nothing changes,
 * else update the fields before calling stateChanged.
 */
#include "platform/ui/Control.h"

namespace gp {

Control::Control() = default;
Control::Control(std::shared_ptr<Layer> layer) : View(std::move(layer), Rect{}) {}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) highlighted_ = false;
  stateChanged();
}

void Control::setHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  stateChanged();
}

bool Control::sendAction() {
  if (!action_) return false;
  auto keep = weak_from_this().lock();  // the action may remove this control
  // Calls a copy, since the action may call setAction and replace the function while it runs.
  Action action = action_;
  action(*this);
  return true;
}

void Control::setFont(const FontDescriptor& font) {
  if (font == font_) return;
  font_ = font;
  invalidateIntrinsicContentSize();
  stateChanged();
}

}  // namespace gp
