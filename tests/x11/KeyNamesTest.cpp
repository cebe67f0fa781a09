// The keys' names in a shortcut as the display's keyboard layout gives them:
// how a key symbol reads (pure), and on a display the US layout's names,
// then another layout's once the server switches to it.
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "platform/system/KeyNames.h"
#include "platform/system/ProcTable.h"
#include "platform/x11/X11SystemServices.h"
#include "platform/x11/KeysymLabel.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

TEST(KeysymLabel, SymbolsReadAsShortcutsWriteThem) {
  struct Case {
    uint32_t keysym;
    const char* label;
  } cases[] = {
      {XKB_KEY_b, "B"},
      {XKB_KEY_B, "B"},
      {XKB_KEY_7, "7"},
      {XKB_KEY_minus, "-"},
      {XKB_KEY_grave, "`"},
      {XKB_KEY_space, "Space"},
      {XKB_KEY_backslash, "Backslash"},
      {XKB_KEY_adiaeresis, "Ä"},
      {XKB_KEY_eacute, "É"},
      {XKB_KEY_Cyrillic_ef, "Ф"},
      {XKB_KEY_Return, "Return"},
      {XKB_KEY_BackSpace, "BackSpace"},
      {XKB_KEY_Escape, "Escape"},
      {XKB_KEY_Page_Up, "Page Up"},
      {XKB_KEY_Page_Down, "Page Down"},
      {XKB_KEY_KP_Page_Up, "KP Page Up"},
      {XKB_KEY_Left, "Left"},
      {XKB_KEY_F5, "F5"},
      {XKB_KEY_KP_1, "KP 1"},
      {XKB_KEY_KP_Enter, "KP Enter"},
      {XKB_KEY_dead_circumflex, "dead circumflex"},
  };
  for (const Case& c : cases) EXPECT_EQ(x11::keysymLabel(c.keysym), c.label) << c.label;
  EXPECT_FALSE(x11::keysymLabel(XKB_KEY_NoSymbol));
}

class KeyNamesTest : public X11Test {
 protected:
  ProcTable processes;
};

TEST_F(KeyNamesTest, NamesFollowTheDisplaysLayout) {
  startDesktop();
  const std::string us = "setxkbmap -display " + display->name + " us";
  ASSERT_EQ(std::system(us.c_str()), 0) << "setxkbmap (x11-xkb-utils) did not run";
  X11SystemOptions options;
  options.display = display->name;
  auto services = X11SystemServices::connect(loop, processes, options);
  ASSERT_TRUE(services) << services.error().message;
  std::shared_ptr<KeyNames> names = (*services)->keyNames();
  ASSERT_NE(names, nullptr);

  // The US layout names every key the built-in names do, and alike.
  for (uint32_t code = 0; code < 128; ++code) {
    if (auto expected = usLayoutKeyNames().keyName(code)) {
      EXPECT_EQ(names->keyName(code), expected) << code;
    }
  }
  EXPECT_FALSE(names->keyName(0xFFFF)) << "a code no key has";

  // A French keyboard: the keys keep their places, their names change.
  const std::string fr = "setxkbmap -display " + display->name + " fr";
  ASSERT_EQ(std::system(fr.c_str()), 0);
  EXPECT_TRUE(pumpUntil([&] { return names->keyName(0) == std::optional<std::string>("Q"); }))
      << names->keyName(0).value_or("<none>");
  EXPECT_EQ(names->keyName(12), "A");
  EXPECT_EQ(names->keyName(18), "&");
  EXPECT_EQ(names->keyName(33), "dead circumflex");
  EXPECT_EQ(names->keyName(49), "Space");
}

}  // namespace
}  // namespace gp::x11test
