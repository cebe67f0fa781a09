/*
 * Runs an alert modally, answered either by a scripted user or in a window. With a scripted user
 * present the alert is logged first; an answer from it settles the result without any window being
 * made. The window exists only while its modal run lasts, so outside it the window accessors give
 * null or a default rect.
 */
#include "platform/ui/Alert.h"

#include "platform/ui/AlertWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedUser.h"

namespace gp {

Alert::Alert(Application& app) : app_(app) {}

Alert::~Alert() = default;

const char* Alert::styleName(AlertStyle style) {
  switch (style) {
    case AlertStyle::Warning: return "warning";
    case AlertStyle::Informational: return "informational";
    case AlertStyle::Critical: return "critical";
  }
  return "warning";
}

int Alert::addButton(std::string title) {
  buttons_.push_back(std::move(title));
  return static_cast<int>(buttons_.size()) - 1;
}

ModalResponse Alert::runModal() {
  if (buttons_.empty()) addButton("OK");
  ScriptedUser* user = app_.user();
  if (user) user->alerts.push_back({styleName(style_), message_, informative_, buttons_, -1});
  // Kept as an index, since alerts logged during the modal run may move the vector's elements.
  size_t logIndex = user ? user->alerts.size() - 1 : 0;
  if (user) {
    if (auto answer = user->takeAlertAnswer()) {
      // A matching title overrides an index, and among buttons with equal titles the last one
      // wins.
      int index = -1;
      if (answer->index) index = *answer->index;
      if (answer->title)
        for (size_t i = 0; i < buttons_.size(); ++i)
          if (buttons_[i] == *answer->title) index = static_cast<int>(i);
      // An answer naming no button of this alert ends it like a dismissal.
      if (index < 0 || index >= static_cast<int>(buttons_.size())) return modalresponse::kAbort;
      user->alerts[logIndex].pressed = index;
      return modalresponse::kAlertFirstButton + index;
    }
  }
  window_ = std::make_unique<AlertWindow>(app_, *this);
  window_->center();
  ModalResponse response = app_.runModal(*window_);
  // Read before the reset below destroys the window.
  int pressed = window_->pressedButton();
  window_->orderOut();
  window_.reset();
  if (user && logIndex < user->alerts.size()) user->alerts[logIndex].pressed = pressed;
  return response;
}

Window* Alert::window() const { return window_.get(); }

Rect Alert::buttonRectOnScreen(int index) const {
  if (!window_) return {};
  return window_->convertRectToScreen(window_->buttonRect(index));
}

}  // namespace gp
