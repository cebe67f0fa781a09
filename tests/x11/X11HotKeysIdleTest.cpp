// Hot keys grabbed on the display and pressed through XTEST, a combination
// another client holds, and idle time from the server.
#include <xcb/xcb.h>

#include "platform/system/HotKeys.h"
#include "tests/x11/DesktopServicesFixture.h"

namespace gp::x11test {
namespace {

// X key codes (evdev + 8) of the keys pressed here.
constexpr uint8_t kControlL = 37, kAltL = 64, kSuperL = 133, kShiftL = 50, kCapsLock = 66, kN = 57, kB = 56;
// Our codes: N and B by their place on the keyboard.
constexpr uint32_t kKeyN = 45, kKeyB = 11;

using HotKeysIdleTest = DesktopServicesTest;

TEST_F(HotKeysIdleTest, PressReachesItsActionWithAndWithoutCapsLock) {
  HotKeys& keys = *services->hotKeys();
  int fired = 0, other = 0;
  auto next = keys.registerHotKey(kKeyN, HotKeyControl | HotKeyOption | HotKeyCommand, [&] { ++fired; });
  ASSERT_TRUE(next) << next.error().message;
  auto open = keys.registerHotKey(kKeyB, HotKeyControl | HotKeyOption | HotKeyCommand, [&] { ++other; });
  ASSERT_TRUE(open) << open.error().message;

  probe->chord({kControlL, kAltL, kSuperL, kN});
  ASSERT_TRUE(pumpUntil([&] { return fired == 1; }));
  probe->key(kCapsLock);  // Caps Lock on
  probe->chord({kControlL, kAltL, kSuperL, kN});
  ASSERT_TRUE(pumpUntil([&] { return fired == 2; }));
  probe->key(kCapsLock);
  // Another modifier set is another combination.
  probe->chord({kControlL, kAltL, kN});
  probe->chord({kControlL, kAltL, kSuperL, kShiftL, kN});
  loop.runFor(0.2);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(other, 0);

  // Once unregistered, a press does nothing and the key is free again.
  keys.unregisterHotKey(*next);
  probe->chord({kControlL, kAltL, kSuperL, kN});
  loop.runFor(0.2);
  EXPECT_EQ(fired, 2);
  auto again = keys.registerHotKey(kKeyN, HotKeyControl | HotKeyOption | HotKeyCommand, [] {});
  EXPECT_TRUE(again);
  // Ours twice is taken too.
  auto twice = keys.registerHotKey(kKeyB, HotKeyControl | HotKeyOption | HotKeyCommand, [] {});
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().code, EBUSY);
}

TEST_F(HotKeysIdleTest, CombinationHeldByAnotherClientIsTaken) {
  // The probe grabs Control-Shift-B first, as another application would.
  xcb_void_cookie_t grabbed = xcb_grab_key_checked(probe->c(), 1, probe->root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                                   kB, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  ASSERT_EQ(xcb_request_check(probe->c(), grabbed), nullptr);
  HotKeys& keys = *services->hotKeys();
  auto taken = keys.registerHotKey(kKeyB, HotKeyControl | HotKeyShift, [] {});
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error().code, EBUSY);
  // Nothing of it stays grabbed: with Caps Lock the probe may grab it too.
  xcb_void_cookie_t lock = xcb_grab_key_checked(probe->c(), 1, probe->root(),
                                                XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK, kB,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  EXPECT_EQ(xcb_request_check(probe->c(), lock), nullptr);
  // Keys we have no code for are refused as such.
  auto unknown = keys.registerHotKey(0x7F, HotKeyControl, [] {});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().code, EINVAL);
}

TEST_F(HotKeysIdleTest, IdleTimeGrowsAndDropsAfterInput) {
  ASSERT_TRUE(services->hasIdleTime());
  IdleTime& idle = *services->idleTime();
  probe->key(kShiftL);
  double start = idle.secondsSinceLastInput();
  EXPECT_LT(start, 0.5);
  loop.runFor(1.2);
  double later = idle.secondsSinceLastInput();
  EXPECT_GE(later, start + 1.0);
  probe->key(kShiftL);
  EXPECT_LT(idle.secondsSinceLastInput(), 0.5);
}

}  // namespace
}  // namespace gp::x11test
