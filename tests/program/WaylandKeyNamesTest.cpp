// The hot keys' names shown in a Wayland session: what the compositor's
// layout types on each key now, read as a Linux shortcut reads it.
#include <gtest/gtest.h>

#include "app/desktops/wayland/WaylandKeyNames.h"

namespace gp {
namespace {

TEST(WaylandKeyNames, NameKeysByTheCompositorsLayout) {
  struct Case {
    const char* layout;
    std::uint32_t keyCode;
    std::optional<std::string> name;
  } cases[] = {
      {"de", 0x10, "Z"},       {"de", 0x29, "Ö"},        {"de", 0x74, "Page Up"}, {"fr", 0x00, "Q"},
      {"us", 0x10, "Y"},       {"us", 49, "Space"},      {"de", 0x52, "KP Insert"},  // the keypad as NumLock off types it, as sway binds it
      {"us", 0xFF, std::nullopt},  // no key has that code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.keyCode));
    auto layout = wayland::XkbLayoutKeys::create({c.layout, ""});
    ASSERT_TRUE(layout);
    EXPECT_EQ(WaylandKeyNames([&] { return layout; }).keyName(c.keyCode), c.name);
  }
  // While no layout is known: the US names.
  EXPECT_EQ(WaylandKeyNames([] { return nullptr; }).keyName(0x10), "Y");
  EXPECT_EQ(WaylandKeyNames({}).keyName(0x29), ";");
}

}  // namespace
}  // namespace gp
