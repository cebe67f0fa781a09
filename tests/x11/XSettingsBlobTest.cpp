// The X settings blob: every record type in both byte orders, and blobs that
// are cut short or lie about their contents are refused whole.
#include <gtest/gtest.h>

#include "platform/x11/X11DesktopAppearance.h"
#include "platform/x11/xcb/XSettingsBlob.h"
#include "tests/x11/XSettingsBytes.h"

namespace gp::x11 {
namespace {

using x11test::XSettingsBytes;

TEST(XSettingsBlob, ReadsEveryRecordTypeInBothByteOrders) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "most significant byte first" : "least significant byte first");
    XSettingsBytes b(big, 0x01020304);
    // Names of 11, 13 and 8 bytes: padding of 1, 3 and none.
    b.integer("Net/DndDrag", -3).string("Net/ThemeName", "Adwaita-dark").color("Gtk/Fill", 1, 0x0203, 0xfffe, 9);
    b.string("Net/Empty", "");
    auto parsed = parseXSettings(b.bytes());
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed->serial, 0x01020304u);
    ASSERT_EQ(parsed->settings.size(), 4u);
    EXPECT_EQ(parsed->settings[0].name, "Net/DndDrag");
    EXPECT_EQ(parsed->settings[0].type, XSetting::Type::Integer);
    EXPECT_EQ(parsed->settings[0].integer, -3);
    EXPECT_EQ(parsed->string("Net/ThemeName"), "Adwaita-dark");
    EXPECT_EQ(parsed->settings[2].color, (std::array<uint16_t, 4>{1, 0x0203, 0xfffe, 9}));
    EXPECT_EQ(parsed->string("Net/Empty"), "");
    // A name of another type, or none, has no string.
    EXPECT_EQ(parsed->string("Net/DndDrag"), std::nullopt);
    EXPECT_EQ(parsed->string("Net/IconThemeName"), std::nullopt);
  }
}

TEST(XSettingsBlob, RefusesBrokenBlobs) {
  const std::string good = XSettingsBytes().string("Net/ThemeName", "Yaru-dark").integer("Xft/DPI", 98304).bytes();
  ASSERT_TRUE(parseXSettings(good));
  std::string unknownType = good;
  unknownType[12] = 3;  // the first record's type
  std::string badOrder = good;
  badOrder[0] = 2;
  struct Case {
    const char* what;
    std::string blob;
  } cases[] = {
      {"empty", ""},
      {"header only in part", good.substr(0, 10)},
      {"unknown byte order", badOrder},
      {"unknown record type", unknownType},
      {"cut inside the name", good.substr(0, 20)},
      {"cut inside the string value", good.substr(0, 40)},
      {"cut inside the last integer", good.substr(0, good.size() - 2)},
      {"more records than it holds", XSettingsBytes().string("Net/ThemeName", "x").claimCount(2).bytes()},
      {"a count no blob of its size can hold", XSettingsBytes().claimCount(0xffffffff).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(parseXSettings(c.blob));
  }
}

TEST(DesktopAppearance, ThePortalDecidesAndTheThemeNameStandsInForIt) {
  struct Case {
    std::optional<uint32_t> scheme;
    std::optional<std::string> theme;
    Appearance expected;
  } cases[] = {
      {1, std::nullopt, Appearance::Dark},
      {2, std::string("Adwaita-dark"), Appearance::Light},  // the portal's word over the theme's
      {1, std::string("Adwaita"), Appearance::Dark},
      {0, std::string("Arc-Dark"), Appearance::Dark},       // no preference: the theme decides
      {0, std::string("Adwaita"), Appearance::Light},
      {std::nullopt, std::string("Yaru-dark"), Appearance::Dark},
      {std::nullopt, std::string("Darkroom"), Appearance::Dark},
      {std::nullopt, std::string("HighContrast"), Appearance::Light},
      {std::nullopt, std::nullopt, Appearance::Light},
      {7, std::nullopt, Appearance::Light},  // a value no portal sends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scheme.value_or(99) << " " << c.theme.value_or("(none)"));
    EXPECT_EQ(desktopAppearance(c.scheme, c.theme), c.expected);
  }
}

}  // namespace
}  // namespace gp::x11
