#pragma once
// One display as windows see it: its frame and visible frame in screen
// coordinates (origin at the primary screen's bottom-left, y up), the areas
// content should avoid, pixels per point and its ids. A value: taken from
// the window server when asked, not kept up to date.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/system/Screens.h"

namespace gp {

class WindowServer;

class Screen {
 public:
  Screen() = default;
  Screen(const ScreenInfo& info, EdgeInsets safeArea);

  // Every screen of the server, the primary one first.
  static std::vector<Screen> all(const WindowServer& server);
  static std::optional<Screen> primary(const WindowServer& server);
  // The screen that holds most of `r` (none when it touches none).
  static std::optional<Screen> bestFor(const WindowServer& server, const Rect& r);
  // The first screen whose frame holds the point.
  static std::optional<Screen> containing(const WindowServer& server, Point p);

  Rect frame() const { return frame_; }
  // Without the menu bar (and anything else the desktop reserves).
  Rect visibleFrame() const { return visibleFrame_; }
  EdgeInsets safeAreaInsets() const { return safeArea_; }
  double backingScaleFactor() const { return scale_; }
  uint32_t displayId() const { return displayId_; }
  const std::string& uuid() const { return uuid_; }
  double menuBarThickness() const { return menuBar_; }

  bool operator==(const Screen&) const = default;

 private:
  Rect frame_;
  Rect visibleFrame_;
  EdgeInsets safeArea_;
  double scale_ = 1;
  uint32_t displayId_ = 0;
  std::string uuid_;
  double menuBar_ = 0;
};

}  // namespace gp
