// Loading and storing the hot-key combinations in the user defaults.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/core/HotKeyStore.h"
#include "platform/foundation/MemoryDefaults.h"

namespace gp {
namespace {

TEST(HotKeyStoreTest, TheActionsAndTheirDefaults) {
  EXPECT_EQ(rawValue(HotKeyAction::open), 1);
  EXPECT_EQ(rawValue(HotKeyAction::nextAttention), 2);
  EXPECT_EQ(hotKeyActionFromRawValue(2), HotKeyAction::nextAttention);
  // Raw values start at 1, so 0 and 3 probe both ends just outside the range and give no action.
  EXPECT_FALSE(hotKeyActionFromRawValue(0));
  EXPECT_FALSE(hotKeyActionFromRawValue(3));
  // The raw value is the number inside the defaults key, so renumbering an action would lose the
  // combination a user has saved.
  EXPECT_EQ(keyCodeDefaultsKey(HotKeyAction::open), "hotkey.1.keyCode");
  EXPECT_EQ(modifiersDefaultsKey(HotKeyAction::nextAttention), "hotkey.2.modifiers");

  // Nothing is stored yet, so load falls back to the action's own combination instead of reporting
  // none.
  MemoryDefaults defaults;
  HotKeyStore store(defaults);
  EXPECT_EQ(store.load(HotKeyAction::open), (HotKeyCombo{11, 0x1900}));
  EXPECT_EQ(store.load(HotKeyAction::nextAttention), (HotKeyCombo{45, 0x1900}));
}

// 0x100000031 loses its bit 32 and leaves 0x31. 0x1FFFFFFFF leaves 0xFFFFFFFF, which is -1 as a
// signed 32-bit number and so means cleared.
TEST(HotKeyStoreTest, StoredValuesAreReadByTheirLow32Bits) {
  struct Case {
    const char* name;
    nlohmann::json keyCode;
    std::optional<nlohmann::json> modifiers;  // none: not stored
    std::optional<HotKeyCombo> expected;
  };
  const Case cases[] = {
      {"plain", 49, 0x300, HotKeyCombo{49, 0x300}},
      {"cleared", -1, 0, std::nullopt},
      {"cleared whatever the modifiers", -1, 0x1900, std::nullopt},
      {"no modifiers stored", 12, std::nullopt, HotKeyCombo{12, 0}},
      {"truncated to 32 bits", 0x100000031LL, 0x100000100LL, HotKeyCombo{0x31, 0x100}},
      {"-1 in the low bits of a wider value", 0x1FFFFFFFFLL, 0, std::nullopt},
      {"a double is truncated", 7.9, 0, HotKeyCombo{7, 0}},
      {"a flag reads as a number", true, false, HotKeyCombo{1, 0}},
      {"text reads as 0", "B", "cmd", HotKeyCombo{0, 0}},
  };
  for (const Case& c : cases) {
    MemoryDefaults defaults;
    ASSERT_TRUE(defaults.setJson("hotkey.1.keyCode", c.keyCode).ok());
    // In one case the modifiers key stays absent: a stored key code without modifiers reads them
    // as 0, not as the default 0x1900.
    if (c.modifiers) {
      ASSERT_TRUE(defaults.setJson("hotkey.1.modifiers", *c.modifiers).ok());
    }
    EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::open), c.expected) << c.name;
    // The other action keeps its default.
    EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::nextAttention), (HotKeyCombo{45, 0x1900}));
  }
}

TEST(HotKeyStoreTest, PersistRoundTripsAndClears) {
  MemoryDefaults defaults;
  HotKeyStore store(defaults);
  store.persist(HotKeyAction::open, HotKeyCombo{49, 0x300});
  EXPECT_EQ(store.load(HotKeyAction::open), (HotKeyCombo{49, 0x300}));

  // Clearing writes a key code of -1 rather than removing the key, because an absent key would
  // bring the default 45 with 0x1900 back on the next load.
  store.persist(HotKeyAction::nextAttention, std::nullopt);
  EXPECT_EQ(defaults.getInt("hotkey.2.keyCode"), -1);
  EXPECT_EQ(defaults.getInt("hotkey.2.modifiers"), 0);
  EXPECT_FALSE(store.load(HotKeyAction::nextAttention));
}

}  // namespace
}  // namespace gp
