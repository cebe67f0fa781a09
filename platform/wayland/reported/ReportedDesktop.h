#pragma once
// The windows and desktops as a script running inside the compositor reports
// them (the KWin script, the GNOME Shell extension): one JSON document a
// report,
//   {"current": 1, "desktops": 4, "windows": [{"id": "…", "pid": 42,
//    "x": 0, "y": 0, "width": 800, "height": 600, "title": "…", "app": "…",
//    "desktop": 1, "x11": false, "active": true, "minimized": false,
//    "normal": true, "stacking": 7}, …]}
// Desktops count from 1; a window on every desktop has desktop 0. A higher
// stacking number lies above a lower one. The document comes from another
// process: everything is checked and bounded, and a malformed report is
// refused whole.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/system/ScreenGeometry.h"

namespace gp::wayland {

struct ReportedWindow {
  std::string id;  // the compositor's own, opaque
  pid_t pid = 0;   // 0 when unknown
  ScreenRect frame;
  std::string title;
  std::string app;  // application id or X11 class
  int desktop = 0;  // from 1; 0 on every desktop
  bool x11 = false;
  bool active = false;
  bool minimized = false;
  bool normal = true;  // an ordinary application window (not a panel, dock, menu)
  bool fullScreen = false;
  std::int64_t stacking = 0;

  bool operator==(const ReportedWindow&) const = default;
};

struct ReportedDesktop {
  std::vector<ReportedWindow> windows;  // front to back
  int desktops = 1;
  int current = 1;

  bool operator==(const ReportedDesktop&) const = default;
  const ReportedWindow* find(std::string_view id) const;
  const ReportedWindow* activeWindow() const;
  bool shown(const ReportedWindow& w) const {
    return !w.minimized && (w.desktop == 0 || w.desktop == current);
  }
};

// Bounds of a report.
inline constexpr std::size_t kMaxReportBytes = 4u << 20;
inline constexpr std::size_t kMaxReportedWindows = 2048;
inline constexpr std::size_t kMaxReportedText = 1024;  // bytes of a title or id kept
inline constexpr int kMaxReportedDesktops = 256;

Expected<ReportedDesktop> parseReportedDesktop(std::string_view json);

}  // namespace gp::wayland
