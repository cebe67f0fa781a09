// Binding the actions to system-wide hot keys.
#include <gtest/gtest.h>

#include "ServiceFakes.h"
#include "app/core/GlobalHotKeyCenter.h"

namespace gp {
namespace {

TEST(GlobalHotKeyCenterTest, BindRebindAndClear) {
  test::FakeHotKeys keys;
  int opened = 0, jumped = 0;
  {
    GlobalHotKeyCenter center(keys);
    center.bind(HotKeyAction::open, HotKeyCombo{11, 0x1900}, [&] { ++opened; });
    center.bind(HotKeyAction::nextAttention, HotKeyCombo{45, 0x1900}, [&] { ++jumped; });
    EXPECT_TRUE(keys.press(11, 0x1900));
    EXPECT_TRUE(keys.press(45, 0x1900));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(jumped, 1);

    // A new combination replaces the old one and keeps the callback.
    center.rebind(HotKeyAction::open, HotKeyCombo{49, 0x300});
    EXPECT_FALSE(keys.press(11, 0x1900));
    EXPECT_TRUE(keys.press(49, 0x300));
    EXPECT_EQ(opened, 2);

    // Cleared: no hot key, silently.
    center.rebind(HotKeyAction::nextAttention, std::nullopt);
    EXPECT_FALSE(center.isRegistered(HotKeyAction::nextAttention));
    EXPECT_FALSE(keys.press(45, 0x1900));

    // Refused by the system: the action is left without one.
    keys.takenElsewhere.push_back({12, 0x100});
    center.rebind(HotKeyAction::open, HotKeyCombo{12, 0x100});
    EXPECT_FALSE(center.isRegistered(HotKeyAction::open));
    EXPECT_FALSE(keys.press(49, 0x300));

    // Bound with none: remembered, registered later by a rebind.
    center.rebind(HotKeyAction::nextAttention, HotKeyCombo{45, 0x1900});
    EXPECT_TRUE(keys.press(45, 0x1900));
    EXPECT_EQ(jumped, 2);
  }
  EXPECT_TRUE(keys.live.empty()) << "the centre's registrations end with it";
}

}  // namespace
}  // namespace gp
