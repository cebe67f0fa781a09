// A layout a compositor names, found in xkb's registry and compiled: what
// each key types on it.
#include <gtest/gtest.h>

#include "platform/wayland/XkbLayoutKeys.h"

namespace gp {
namespace {

using wayland::XkbLayoutName;

TEST(XkbLayoutKeys, FindsLayoutsByTheirDescription) {
  struct Case {
    const char* description;
    std::optional<XkbLayoutName> name;
  } cases[] = {
      {"English (US)", XkbLayoutName{"us", ""}},
      {"German", XkbLayoutName{"de", ""}},
      {"German (no dead keys)", XkbLayoutName{"de", "nodeadkeys"}},
      {"French (AZERTY)", XkbLayoutName{"fr", "azerty"}},
      {"german", std::nullopt},  // descriptions are matched exactly
      {"", std::nullopt},
      {"No Such Layout", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(wayland::layoutByDescription(c.description), c.name);
  }
}

TEST(XkbLayoutKeys, ReadsWhatEachKeyTypesOnTheLayout) {
  struct Case {
    XkbLayoutName layout;
    std::uint32_t keyCode;  // ours: the key's place
    std::optional<std::string> name;
  } cases[] = {
      {{"us", ""}, 0x10, "y"},           {{"de", ""}, 0x10, "z"},       {{"de", ""}, 0x06, "y"},
      {{"de", ""}, 0x29, "odiaeresis"},  {{"fr", ""}, 0x00, "q"},       {{"fr", ""}, 0x12, "ampersand"},
      {{"de", ""}, 0x74, "Prior"},       {{"de", ""}, 49, "space"},     {{"ru", ""}, 0x0B, "Cyrillic_i"},
      {{"us", ""}, 0xFF, std::nullopt},  // no key has that code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.layout + " " + std::to_string(c.keyCode));
    auto keys = wayland::XkbLayoutKeys::create(c.layout);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->keysymName(c.keyCode), c.name);
    EXPECT_EQ(keys->keysym(c.keyCode) != 0, c.name.has_value());
  }
}

}  // namespace
}  // namespace gp
