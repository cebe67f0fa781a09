// The rules the display's window list, desktops, workspace and hot keys
// follow, on plain records: layers, frames, what is on screen, the order of
// the list, full-screen desktops, applications in launch order, and the
// modifier masks with their lock variants.
#include <gtest/gtest.h>

#include "platform/system/HotKeys.h"
#include "platform/ui/WindowStyle.h"
#include "platform/x11/HotKeyMasks.h"
#include "platform/x11/X11WindowRecords.h"
#include "platform/x11/xcb/DesktopSpaces.h"
#include "platform/x11/xcb/DesktopWorkspace.h"

namespace gp {
namespace {

// An ordinary window: on the first desktop, owned by process 100 and with no frame around its
// client area. The tests change only the fields their case is about.
X11WindowRecord record(uint32_t id, pid_t pid = 100, std::optional<uint32_t> desktop = 0) {
  X11WindowRecord r;
  r.id = id;
  r.pid = pid;
  r.desktop = desktop;
  r.client = {10, 30, 200, 100};
  return r;
}

TEST(X11WindowRecords, LayersFromKindStatesAndOurLevel) {
  struct Case {
    const char* what;
    std::function<void(X11WindowRecord&)> set;
    int layer;
  } cases[] = {
      {"ordinary", [](X11WindowRecord&) {}, 0},
      {"desktop", [](X11WindowRecord& r) { r.kind = X11WindowKind::Desktop; }, kDesktopLayer},
      {"dock", [](X11WindowRecord& r) { r.kind = X11WindowKind::Dock; }, windowlevel::kStatusBar},
      {"above", [](X11WindowRecord& r) { r.above = true; }, windowlevel::kFloating},
      {"below", [](X11WindowRecord& r) { r.below = true; }, -1},
      {"notification", [](X11WindowRecord& r) { r.kind = X11WindowKind::Notification; }, windowlevel::kPopUpMenu},
      {"menu", [](X11WindowRecord& r) { r.kind = X11WindowKind::Menu; }, windowlevel::kPopUpMenu},
      {"override-redirect", [](X11WindowRecord& r) { r.overrideRedirect = true; }, windowlevel::kPopUpMenu},
      // Ours say their level, whatever else holds.
      {"ours", [](X11WindowRecord& r) { r.overrideRedirect = true; r.ownLevel = 0; }, 0},
      {"ours floating", [](X11WindowRecord& r) { r.above = true; r.ownLevel = 25; }, 25},
  };
  // Each case edits a fresh record, so no state leaks from one row into the next. The row for our
  // own window with level 0 shows that a level of zero counts as given: the override-redirect flag
  // beside it would otherwise put the window at the menu level.
  for (const Case& c : cases) {
    X11WindowRecord r = record(1);
    c.set(r);
    EXPECT_EQ(layerFor(r), c.layer) << c.what;
  }
}

TEST(X11WindowRecords, OnScreenAndFrames) {
  struct Case {
    const char* what;
    std::function<void(X11WindowRecord&)> set;
    std::optional<uint32_t> current;
    bool onScreen;
  } cases[] = {
      {"current desktop", [](X11WindowRecord&) {}, 0, true},
      {"other desktop", [](X11WindowRecord& r) { r.desktop = 2; }, 0, false},
      {"every desktop", [](X11WindowRecord& r) { r.desktop = kAllDesktops; }, 3, true},
      {"no desktop said", [](X11WindowRecord& r) { r.desktop.reset(); }, 1, true},
      {"no current known", [](X11WindowRecord& r) { r.desktop = 2; }, std::nullopt, true},
      {"minimised", [](X11WindowRecord& r) { r.hidden = true; }, 0, false},
      {"unmapped", [](X11WindowRecord& r) { r.viewable = false; }, 0, false},
      {"transparent", [](X11WindowRecord& r) { r.alpha = 0; }, 0, false},
  };
  // An unknown desktop, on either side, counts as showing: a window on desktop 2 is off screen
  // when the current one is 0, but on screen when the current one isn't known. Hidden, unmapped or
  // fully transparent windows are off screen even on the current desktop.
  for (const Case& c : cases) {
    X11WindowRecord r = record(1);
    c.set(r);
    EXPECT_EQ(isOnScreen(r, c.current), c.onScreen) << c.what;
  }
  X11WindowRecord framed = record(1);
  framed.frameLeft = 1;
  framed.frameRight = 2;
  framed.frameTop = 20;
  framed.frameBottom = 5;
  // The frame grows outwards from the client area at 10, 30 sized 200 by 100: left 10 - 1 = 9, top
  // 30 - 20 = 10, width 200 + 1 + 2 = 203, height 100 + 20 + 5 = 125.
  EXPECT_EQ(frameOf(framed), (PixelRect{9, 10, 203, 125}));
}

TEST(X11WindowRecords, ListOrderOptionsAndPoints) {
  X11WindowRecord menu = record(1);
  menu.overrideRedirect = true;
  X11WindowRecord front = record(2), hidden = record(3), away = record(4), desk = record(5), dock = record(6);
  hidden.hidden = true;
  away.desktop = 1;
  desk.kind = X11WindowKind::Desktop;
  dock.kind = X11WindowKind::Dock;
  front.title = "front";
  front.ownerName = "xterm";
  front.alpha = 0.5;
  // Given front to back, except that the dock comes last on purpose: the list must lift it to
  // second place by its layer, behind the menu and ahead of the ordinary windows.
  std::vector<X11WindowRecord> records = {menu, front, hidden, away, desk, dock};
  X11Geometry geometry{2, 0, 0, 450};  // two pixels a point
  auto ids = [&](WindowList::Option option) {
    std::vector<uint32_t> out;
    for (const WindowInfo& w : windowInfosFrom(records, 0, option, geometry)) out.push_back(w.number);
    return out;
  };
  // Higher layers first, the given order kept within a layer.
  EXPECT_EQ(ids(WindowList::Option::All), (std::vector<uint32_t>{1, 6, 2, 3, 4, 5}));
  // Window 3 drops out as minimised and window 4 because it is on desktop 1 while desktop 0 is
  // current.
  EXPECT_EQ(ids(WindowList::Option::OnScreenOnly), (std::vector<uint32_t>{1, 6, 2, 5}));
  EXPECT_EQ(ids(WindowList::Option::OnScreenOnlyExcludingDesktop), (std::vector<uint32_t>{1, 6, 2}));
  WindowInfo w = windowInfosFrom({front}, 0, WindowList::Option::All, geometry).front();
  // Bounds come out in points, half the pixel values at this scale: 10, 30, 200, 100 become 5, 15,
  // 100, 50.
  EXPECT_EQ(w.bounds, (ScreenRect{5, 15, 100, 50}));
  EXPECT_EQ(w.name, "front");
  EXPECT_EQ(w.ownerName, "xterm");
  EXPECT_EQ(w.ownerPid, 100);
  EXPECT_EQ(w.alpha, 0.5);
}

TEST(X11WindowRecords, FullScreenDesktopsByTheirFrontWindow) {
  // The menu is first in the stacking but must not count as a desktop's front window, or desktop 1
  // would not be full screen below.
  X11WindowRecord menu = record(1, 100, std::nullopt);
  menu.overrideRedirect = true;
  X11WindowRecord full = record(2, 100, 1), behind = record(3, 100, 0), sticky = record(4, 100, kAllDesktops),
                  fullBehind = record(5, 100, 2), front2 = record(6, 100, 2), minimisedFull = record(7, 100, 3);
  full.fullscreen = true;
  fullBehind.fullscreen = true;
  minimisedFull.fullscreen = true;
  minimisedFull.hidden = true;
  // Front to back: the sticky window is in front on every desktop but 1,
  // whose full-screen window lies in front of it.
  auto spaces = x11::desktopSpaces(4, {menu, full, sticky, behind, front2, fullBehind, minimisedFull});
  ASSERT_EQ(spaces.size(), 4u);
  // Space ids count from 1 and desktops from 0, so desktop 0 is Space 1.
  for (uint32_t d = 0; d < 4; ++d) EXPECT_EQ(spaces[d].id, d + 1);
  EXPECT_FALSE(spaces[0].isFullscreen());
  EXPECT_TRUE(spaces[1].isFullscreen());
  EXPECT_FALSE(spaces[2].isFullscreen());  // the sticky window is in front
  // The full-screen window here is minimised, so it doesn't make the desktop full screen; the
  // sticky window is what shows.
  EXPECT_FALSE(spaces[3].isFullscreen());
}

TEST(X11WindowRecords, ApplicationsInLaunchOrder) {
  // Two windows share process 300 and two share 500, and each pair must become one application.
  // The menu's process owns nothing but an override-redirect window, and process 0 stands for no
  // known owner, so neither is listed.
  X11WindowRecord a = record(1, 300), b = record(2, 200), c = record(3, 300), menu = record(4, 400),
                  nobody = record(5, 0), min1 = record(6, 500), min2 = record(7, 500);
  a.ownerName = "xterm";
  menu.overrideRedirect = true;
  min1.hidden = true;
  min2.hidden = true;
  c.hidden = true;
  // Start times disagree with both the pid order and the window order, so only sorting by time
  // gives 300, 500, 200.
  std::map<pid_t, double> started = {{200, 5}, {300, 1}, {500, 3}};
  auto apps = x11::applicationsFrom({a, b, c, menu, nobody, min1, min2}, 200,
                                    [&](pid_t pid) { return started[pid]; });
  // Stops here on a wrong count, since the lines below index three entries.
  ASSERT_EQ(apps.size(), 3u);
  EXPECT_EQ(apps[0].pid, 300);
  EXPECT_EQ(apps[0].name, "xterm");
  EXPECT_FALSE(apps[0].hidden);  // one of its windows shows
  EXPECT_EQ(apps[1].pid, 500);
  // An application is hidden only when all its windows are, as both of this one's are.
  EXPECT_TRUE(apps[1].hidden);
  EXPECT_EQ(apps[2].pid, 200);
  EXPECT_TRUE(apps[2].active);
  EXPECT_FALSE(apps[0].active);
}

TEST(HotKeyMasks, ModifiersAndLockVariants) {
  // Option maps to Mod1 and Command to Mod4.
  EXPECT_EQ(xMaskForHotKey(HotKeyControl | HotKeyOption | HotKeyCommand),
            xmask::kControl | xmask::kMod1 | xmask::kMod4);
  EXPECT_EQ(xMaskForHotKey(HotKeyShift), xmask::kShift);
  EXPECT_EQ(xMaskForHotKey(0x10000), 0);  // a bit we have no key for
  const uint16_t numLock = 1u << 4;      // Mod2, where it usually sits
  // An X key grab matches the exact modifier state, so a combination must be grabbed once for each
  // state of Caps Lock and Num Lock. The comparison also fixes the order of the four masks.
  EXPECT_EQ(lockVariants(xmask::kControl, numLock),
            (std::vector<uint16_t>{xmask::kControl, xmask::kControl | xmask::kLock, xmask::kControl | numLock,
                                   xmask::kControl | numLock | xmask::kLock}));
  // Without Num Lock, or with it on a modifier the combination uses, two.
  EXPECT_EQ(lockVariants(xmask::kShift, 0).size(), 2u);
  // Adding Num Lock to a mask that already holds its bit changes nothing, so those variants would
  // only repeat the first two.
  EXPECT_EQ(lockVariants(xmask::kMod4, xmask::kMod4).size(), 2u);
  // Bit 8 lies above the eight modifier bits of an X state, so it has to go along with the locks
  // before the state can equal the plain combination.
  EXPECT_EQ(withoutLocks(xmask::kControl | xmask::kLock | numLock | (1u << 8), numLock), xmask::kControl);
}

}  // namespace
}  // namespace gp
