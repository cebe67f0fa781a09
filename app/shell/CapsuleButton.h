#pragma once
// The status item's button as the capsule shows it: update() counts the
// published rows into segments and puts their picture on the button, tick()
// moves the working dot's pulse on while a session works. A picture is drawn
// only when what it shows changed (the segments, their colours, the pulse
// value, the appearance or the scale); otherwise the button keeps the one it
// has. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/shell/StatusCapsule.h"
#include "platform/graphics/Image.h"

namespace gp {

class AppSettings;
class StatusBarButton;

class CapsuleButton {
 public:
  explicit CapsuleButton(const AppSettings& settings) : settings_(settings) {}

  // The button the capsule goes on; none draws nothing.
  void attach(StatusBarButton* button) { button_ = button; }
  // Counts the rows and shows their capsule.
  void update(const std::vector<SessionRow>& rows);
  // The 0.1 s animation step: only while the last rows counted one "working".
  void tick();
  std::int64_t spinnerIndex() const { return spinnerIndex_; }

 private:
  void redraw();

  const AppSettings& settings_;
  StatusBarButton* button_ = nullptr;
  std::int64_t spinnerIndex_ = 0;
  std::vector<MenuSeg> segments_;  // of the last rows counted
  std::optional<CapsuleLook> shown_;
};

}  // namespace gp
