// Where a click on the tray item was, from a host's Activate point and the
// pointer: each host's units at one and two pixels a point, the pointer
// believed where it is on the item, the host's point where it is not.
#include <gtest/gtest.h>

#include "platform/x11/TrayClickReading.h"

namespace gp {
namespace {

using From = TrayClickReading::From;

// One monitor of `w` × `h` points at `scale` pixels a point, a panel of
// `panel` points along the bottom (or the top) leaving the rest as work area.
struct Desk {
  X11Geometry g;
  std::vector<ScreenInfo> screens;
};
Desk desk(double w, double h, double scale, double panel, bool top = false) {
  Desk d;
  d.g.scale = scale;
  d.g.primaryHeight = h;
  ScreenInfo s;
  s.frame = {0, 0, w, h};
  s.visibleFrame = top ? ScreenRect{0, 0, w, h - panel} : ScreenRect{0, panel, w, h - panel};
  s.scaleFactor = scale;
  d.screens = {s};
  return d;
}

TEST(TrayClickReadingTest, ThePointerOnTheItemElseTheHostsPointInTheUnitsThatPutItOnThePanel) {
  // XFCE at twice the pixels: 2560 × 1600 pixels, a 28-point panel below.
  const Desk xfce2 = desk(1280, 800, 2, 28);
  const Desk xfce2top = desk(1280, 800, 2, 28, true);
  // One pixel a point, no panel at all (a bare window manager with a tray).
  const Desk bare = desk(1280, 800, 1, 0);
  // KDE's panel along the bottom at one pixel a point.
  const Desk kde = desk(1920, 1080, 1, 44);
  struct Case {
    const char* what;
    const Desk& on;
    ScreenPoint host;
    std::optional<ScreenPoint> pointer;
    TrayClickReading read;
  } cases[] = {
      {"the panel's logical pixels, the pointer on the item", xfce2, {1020, 785}, ScreenPoint{2040, 1570},
       {2040, 1570, From::Pointer}},
      {"the panel's logical pixels, no pointer: scaled onto the panel", xfce2, {1020, 785}, std::nullopt,
       {2040, 1570, From::HostScaled}},
      {"root pixels, no pointer: taken as they are", xfce2, {2040, 1570}, std::nullopt,
       {2040, 1570, From::HostPixels}},
      {"root pixels, the pointer on the item beside them", xfce2, {2030, 1560}, ScreenPoint{2044, 1572},
       {2044, 1572, From::Pointer}},
      {"a top panel, both readings on it: the host's own pixels", xfce2top, {1020, 10}, std::nullopt,
       {1020, 10, From::HostPixels}},
      {"a top panel, the pointer on it", xfce2top, {1020, 10}, ScreenPoint{2041, 21}, {2041, 21, From::Pointer}},
      {"no panel, the pointer elsewhere (the host's keyboard)", bare, {700, 12}, ScreenPoint{640, 400},
       {700, 12, From::HostPixels}},
      {"no panel, the pointer at the host's point", bare, {700, 12}, ScreenPoint{706, 20}, {706, 20, From::Pointer}},
      {"a host's point off every screen: the pointer", bare, {4000, -50}, ScreenPoint{1200, 10},
       {1200, 10, From::Pointer}},
      {"a host's point off every screen, no pointer: as given", bare, {4000, -50}, std::nullopt,
       {4000, -50, From::HostPixels}},
      {"KDE's bottom panel: the popup's corner on the panel's edge, stale pointer left out", kde, {1800, 1036},
       std::nullopt, {1800, 1036, From::HostPixels}},
      {"the pointer on a panel though the host says elsewhere", kde, {200, 300}, ScreenPoint{1850, 1060},
       {1850, 1060, From::Pointer}},
  };
  for (const Case& c : cases) {
    const TrayClickReading r = readTrayClick(c.host, c.pointer, c.on.g, c.on.screens);
    EXPECT_EQ(r, c.read) << c.what << ": got " << r.x << "," << r.y << " from " << trayClickSourceName(r.from);
  }
}

}  // namespace
}  // namespace gp
