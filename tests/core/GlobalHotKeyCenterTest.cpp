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

TEST(GlobalHotKeyCenterTest, NamesFiringFromElsewhereAndALateRefusal) {
  test::FakeHotKeys keys;
  int opened = 0, jumped = 0;
  std::vector<HotKeyAction> refused;
  {
    GlobalHotKeyCenter center(keys);
    Subscription watching = center.observeLateRefusals([&](HotKeyAction a) { refused.push_back(a); });
    EXPECT_FALSE(center.fire(HotKeyAction::open)) << "nothing bound yet";
    center.bind(HotKeyAction::open, HotKeyCombo{11, 0x1900}, [&] { ++opened; });
    center.bind(HotKeyAction::nextAttention, HotKeyCombo{45, 0x1900}, [&] { ++jumped; });
    // Desktops that list shortcuts get the words a later start names them by.
    std::vector<std::string> words;
    for (const auto& [id, word] : keys.names) words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string>{"show-list", "next"}));
    EXPECT_EQ(hotKeyActionFromWord("next"), HotKeyAction::nextAttention);
    EXPECT_EQ(hotKeyActionFromWord("show-list"), HotKeyAction::open);
    EXPECT_FALSE(hotKeyActionFromWord("open"));

    // A press handed over another way runs the same action.
    EXPECT_TRUE(center.fire(HotKeyAction::nextAttention));
    EXPECT_EQ(jumped, 1);

    // The desktop takes Ctrl+…+N back: the action has no hot key, and says so.
    keys.refuseLater(45, 0x1900);
    EXPECT_FALSE(center.isRegistered(HotKeyAction::nextAttention));
    EXPECT_TRUE(center.isRegistered(HotKeyAction::open));
    EXPECT_EQ(refused, (std::vector<HotKeyAction>{HotKeyAction::nextAttention}));
    center.rebind(HotKeyAction::nextAttention, HotKeyCombo{46, 0x1900});
    EXPECT_TRUE(keys.press(46, 0x1900));
    EXPECT_EQ(jumped, 2);
  }
  EXPECT_FALSE(keys.lateRefusal) << "the centre stops listening when it goes";
  EXPECT_TRUE(keys.live.empty());
}

// The centre holds its registrations and its observers by tokens: an
// observer hears late refusals while its token lives, and the registrations
// still held when the centre goes end together, in one call.
TEST(GlobalHotKeyCenterTest, ObserversAndRegistrationsEndWithTheirTokens) {
  test::FakeHotKeys keys;
  std::vector<HotKeyAction> first, second;
  {
    GlobalHotKeyCenter center(keys);
    center.bind(HotKeyAction::open, HotKeyCombo{11, 0x1900}, [] {});
    center.bind(HotKeyAction::nextAttention, HotKeyCombo{45, 0x1900}, [] {});
    Subscription a = center.observeLateRefusals([&](HotKeyAction action) { first.push_back(action); });
    {
      Subscription b = center.observeLateRefusals([&](HotKeyAction action) { second.push_back(action); });
      keys.refuseLater(45, 0x1900);
    }
    center.rebind(HotKeyAction::nextAttention, HotKeyCombo{46, 0x1900});
    keys.refuseLater(11, 0x1900);
    EXPECT_EQ(first, (std::vector<HotKeyAction>{HotKeyAction::nextAttention, HotKeyAction::open}));
    EXPECT_EQ(second, std::vector<HotKeyAction>{HotKeyAction::nextAttention});

    // A refused registration is no longer the centre's to end; the rebound one is.
    center.rebind(HotKeyAction::open, HotKeyCombo{12, 0x1900});
    EXPECT_TRUE(keys.batches.empty());
  }
  ASSERT_EQ(keys.batches.size(), 1u) << "the held registrations end in one call";
  EXPECT_EQ(keys.batches.front().size(), 2u);
  EXPECT_TRUE(keys.live.empty());
  EXPECT_FALSE(keys.lateRefusal);
}

}  // namespace
}  // namespace gp
