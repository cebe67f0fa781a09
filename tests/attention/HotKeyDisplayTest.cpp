// How combinations read: the modifiers as Linux desktops name them, in the
// order Shift, Ctrl, Alt, Super, then the key's name from the keyboard
// layout, or "Key" and the code for a key without one.
#include <gtest/gtest.h>

#include <map>

#include "app/attention/HotKeyDisplay.h"
#include "platform/system/KeyNames.h"

namespace gp {
namespace {

TEST(HotKeyDisplayTest, ModifiersInOrderThenTheKeysName) {
  struct Case {
    HotKeyCombo combo;
    const char* text;
  };
  const Case cases[] = {
      {{11, 0x1900}, "Ctrl+Alt+Super+B"},
      {{45, 0x1900}, "Ctrl+Alt+Super+N"},
      {{49, 0x300}, "Shift+Super+Space"},
      {{105, 0x1000}, "Ctrl+Key105"},
      {{0, 0x1B00}, "Shift+Ctrl+Alt+Super+A"},
      {{29, 0}, "0"},
      {{42, 0x800}, "Alt+Backslash"},
      {{50, 0x100}, "Super+`"},
      {{36, 0x100}, "Super+Return"},
      {{53, 0x200}, "Shift+Escape"},
      {{117, 0x100}, "Super+Delete"},
      {{126, 0x1000}, "Ctrl+Up"},
      {{116, 0x100}, "Super+Page Up"},
      {{122, 0x100}, "Super+F1"},
      {{111, 0x100}, "Super+F12"},
      {{18, 0x400 | 0x80 | 0x100}, "Super+1"},  // bits other than the four are not shown
  };
  for (const Case& c : cases) EXPECT_EQ(displayText(c.combo, usLayoutKeyNames()), c.text) << c.combo.keyCode;
}

TEST(HotKeyDisplayTest, SeventyThreeKeysHaveUsNamesAndNoOtherDoes) {
  EXPECT_EQ(UsLayoutKeyNames::count(), 73u);
  std::size_t named = 0;
  for (std::uint32_t code = 0; code < 256; ++code) {
    if (usLayoutKeyNames().keyName(code)) ++named;
  }
  EXPECT_EQ(named, 73u) << "every name belongs to one code";
  EXPECT_FALSE(usLayoutKeyNames().keyName(0xFFFFFFFFu));
}

// A French layout: the keys where a US keyboard has A, Q and 2.
class FrenchKeys final : public KeyNames {
 public:
  std::optional<std::string> keyName(std::uint32_t code) const override {
    const std::map<std::uint32_t, std::string> names{{0, "Q"}, {12, "A"}, {19, "É"}};
    auto it = names.find(code);
    if (it == names.end()) return std::nullopt;
    return it->second;
  }
};

TEST(HotKeyDisplayTest, TheKeyIsNamedAsTheLayoutTypesIt) {
  const FrenchKeys french;
  EXPECT_EQ(displayText({0, 0x1900}, french), "Ctrl+Alt+Super+Q");
  EXPECT_EQ(displayText({12, 0x200}, french), "Shift+A");
  EXPECT_EQ(displayText({19, 0x800}, french), "Alt+É");
  EXPECT_EQ(displayText({11, 0x1000}, french), "Ctrl+Key11") << "a key the layout leaves unnamed";
}

}  // namespace
}  // namespace gp
