// How combinations read: modifier symbols in a fixed order, then the key's
// name, or "Key" and the code for a key without one.
#include <gtest/gtest.h>

#include "app/attention/HotKeyDisplay.h"

namespace gp {
namespace {

TEST(HotKeyDisplayTest, ModifiersInOrderThenTheKeysName) {
  struct Case {
    HotKeyCombo combo;
    const char* text;
  };
  const Case cases[] = {
      {{11, 0x1900}, "⌃⌥⌘B"},
      {{45, 0x1900}, "⌃⌥⌘N"},
      {{49, 0x300}, "⇧⌘Space"},
      {{105, 0x1000}, "⌃Key105"},
      {{0, 0x1B00}, "⌃⌥⇧⌘A"},
      {{29, 0}, "0"},
      {{42, 0x800}, "⌥\\"},
      {{50, 0x100}, "⌘`"},
      {{36, 0x100}, "⌘↩"},
      {{53, 0x200}, "⇧⎋"},
      {{117, 0x100}, "⌘⌦"},
      {{126, 0x1000}, "⌃↑"},
      {{116, 0x100}, "⌘⇞"},
      {{122, 0x100}, "⌘F1"},
      {{111, 0x100}, "⌘F12"},
      {{18, 0x400 | 0x80 | 0x100}, "⌘1"},  // bits other than the four are not shown
  };
  for (const Case& c : cases) EXPECT_EQ(displayText(c.combo), c.text) << c.combo.keyCode;
}

TEST(HotKeyDisplayTest, SeventyThreeKeysHaveNamesAndNoOtherDoes) {
  EXPECT_EQ(namedHotKeyCount(), 73u);
  std::size_t named = 0;
  for (std::uint32_t code = 0; code < 256; ++code) {
    if (hotKeyName(code)) ++named;
  }
  EXPECT_EQ(named, 73u) << "every name belongs to one code";
  EXPECT_FALSE(hotKeyName(0xFFFFFFFFu));
}

}  // namespace
}  // namespace gp
