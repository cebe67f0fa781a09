#pragma once
// The screens (displays) and the pointer, in the coordinates screen frames
// use: origin at the bottom-left corner of the primary screen, y upwards.
// Any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ScreenGeometry.h"

namespace gp {

struct ScreenInfo {
  std::uint32_t displayId = 0;
  std::string uuid;
  ScreenRect frame;
  ScreenRect visibleFrame;  // without the menu bar and the Dock
  double scaleFactor = 1;   // pixels per point
  double menuBarThickness = 0;

  bool operator==(const ScreenInfo&) const = default;
};

class Screens {
 public:
  virtual ~Screens() = default;

  // The primary screen (the one with its origin at (0, 0)) first.
  virtual std::vector<ScreenInfo> screens() const = 0;
  virtual ScreenPoint pointerLocation() const = 0;

  std::optional<ScreenInfo> primaryScreen() const {
    auto all = screens();
    if (all.empty()) return std::nullopt;
    return all.front();
  }
  // The screen whose frame holds the point, if any.
  std::optional<ScreenInfo> screenContaining(ScreenPoint p) const {
    for (auto& s : screens()) {
      if (s.frame.contains(p)) return s;
    }
    return std::nullopt;
  }
};

}  // namespace gp
