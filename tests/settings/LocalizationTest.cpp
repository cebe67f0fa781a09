// The effective language, L, and the enumeration titles.
#include "SettingsFixture.h"
#include <nlohmann/json.hpp>
#include "app/settings/Localization.h"

namespace gp::test {
namespace {

using S = AppSettings;

// Checks which of two texts the user gets and how enumerations are named. The stored language
// setting decides first; if it follows the system or names no case, the first preferred language
// does. The tests steer the two inputs separately, through `defaults` or the setter and through
// the fixture's `preferred` list, which the settings consult again on each read. Titles and the
// `L` form without a settings argument go through the shared instance, so they need a
// `ScopedShared` alive around them.
class Localization : public SettingsFixture {};

// `L` takes the Chinese text first and the English one second. Anything whose first preferred
// entry does not start with a lower-case zh gets English, including German and an empty list.
TEST_F(Localization, SettingAndPreferredLanguagesPickTheText) {
  struct Case {
    nlohmann::json stored;
    std::vector<std::string> preferred;
    const char* expected;
  };
  const std::vector<Case> cases{
      {nullptr, {"zh-Hans-CN", "en-US"}, "中"},
      {nullptr, {"en-US", "zh-Hans-CN"}, "en"},  // only the first entry counts
      {nullptr, {"zh-Hant-TW"}, "中"},
      {nullptr, {"zh"}, "中"},
      {nullptr, {"ZH-Hans"}, "en"},  // the prefix test is case-sensitive
      {nullptr, {}, "en"},
      {"system", {"zh-Hans"}, "中"},
      {"zh", {"en-US"}, "中"},
      {"en", {"zh-Hans-CN"}, "en"},
      {"chinese", {"zh-Hans-CN"}, "中"},  // names no case: follows the system
      {"chinese", {"de-DE"}, "en"},
  };
  for (const auto& c : cases) {
    // The empty check guards the index, as one row has no preferred language at all.
    SCOPED_TRACE(c.stored.dump() + " / " + (c.preferred.empty() ? "" : c.preferred[0]));
    ASSERT_TRUE(defaults.setJson("language", c.stored).ok());
    preferred = c.preferred;
    EXPECT_EQ(L(settings, "中", "en"), c.expected);
  }
}

// `preferred` changes behind the settings' back, with no setter and no notification, and the next
// call must still see it. At the end the stored choice wins over the English system language.
TEST_F(Localization, NothingIsCachedBetweenCalls) {
  preferred = {"zh-Hans"};
  EXPECT_EQ(settings.effectiveLang(), Lang::zh);
  preferred = {"en-GB"};
  EXPECT_EQ(settings.effectiveLang(), Lang::en);
  settings.setLanguage(S::Language::zh);
  EXPECT_EQ(settings.effectiveLang(), Lang::zh);
}

TEST_F(Localization, AnEmptyTextIsReturnedWithoutFallingBack) {
  settings.setLanguage(S::Language::zh);
  EXPECT_EQ(L(settings, "", "English"), "");
}

TEST_F(Localization, TheSharedInstanceDecidesForTheOneArgumentForm) {
  settings.setLanguage(S::Language::en);
  {
    // The inner block bounds the installation: the shared instance is this very object, so a
    // language change made on `settings` shows in the next `L` call. The block must close before
    // the death check below, which expects no instance to be installed.
    AppSettings::ScopedShared scope(settings);
    EXPECT_EQ(&AppSettings::shared(), &settings);
    EXPECT_EQ(L("确认", "Needs Attention"), "Needs Attention");
    settings.setLanguage(S::Language::zh);
    EXPECT_EQ(L("确认", "Needs Attention"), "确认");
  }
  // Nothing installed: there is no stand-in to fall back to.
  EXPECT_DEATH(AppSettings::shared(), "read before setShared");
}

// "system" is a choice in the setting but not a language a text can be in, so it has no `Lang`
// value.
TEST_F(Localization, LangRawValues) {
  EXPECT_EQ(rawValue(Lang::zh), "zh");
  EXPECT_EQ(rawValue(Lang::en), "en");
  EXPECT_EQ(langFromRawValue("en"), Lang::en);
  EXPECT_EQ(langFromRawValue("system"), std::nullopt);
}

TEST_F(Localization, EnumerationTitlesInBothLanguages) {
  AppSettings::ScopedShared scope(settings);
  struct Case {
    // A function and not a finished string, because the title has to be looked up after the loop
    // has switched the language; a string would keep the language in force when the table was
    // built.
    std::function<std::string()> title;
    const char* zh;
    const char* en;
  };
  const std::vector<Case> cases{
      {[] { return prefs::title(S::Language::system); }, "跟随系统", "System"},
      {[] { return prefs::title(S::Language::zh); }, "中文", "中文"},
      {[] { return prefs::title(S::Language::en); }, "English", "English"},
      {[] { return prefs::title(S::Appearance::dark); }, "深色", "Dark"},
      {[] { return prefs::title(S::SortMode::custom); }, "按项目分组", "By Project"},
      {[] { return prefs::title(S::SortMode::status); }, "按状态分组", "By Status"},
      {[] { return prefs::title(S::RingStyle::ants); }, "虚线行军", "Marching Ants"},
      {[] { return prefs::title(S::RingStyle::off); }, "不显示", "Off"},
      {[] { return prefs::title(S::CaptionStyle::outlineDot); }, "描边圆点", "Outline + dot"},
      {[] { return prefs::title(S::CaptionDuration::forever); }, "常驻显示", "Always"},
      {[] { return prefs::title(S::CaptionDuration::s5); }, "5 秒", "5s"},
      {[] { return prefs::title(S::ContextGaugeStyle::bar); }, "底部细条", "Bottom bar"},
  };
  // Each title is read in both languages in turn, so one that ignores the setting fails unless its
  // two texts are the same. The names of the languages are meant to be the same: each is written
  // in its own language whatever is chosen.
  for (const auto& c : cases) {
    settings.setLanguage(S::Language::zh);
    EXPECT_EQ(c.title(), c.zh);
    settings.setLanguage(S::Language::en);
    EXPECT_EQ(c.title(), c.en);
  }
}

// The order of the list is part of what is promised, so moving an enumerator fails here even when
// its name stays. Raw names are matched exactly: "titlebar" is found and "titleBar" is not.
TEST_F(Localization, CasesInDeclarationOrderAndRawValuesBothWays) {
  const auto rings = prefs::allCases<S::RingStyle>();
  std::vector<std::string> names;
  for (auto r : rings) names.emplace_back(prefs::rawValue(r));
  EXPECT_EQ(names, (std::vector<std::string>{"off", "breath", "ripple", "sweep", "corners",
                                             "converge", "neon", "ants"}));
  EXPECT_EQ(prefs::allCases<S::DisplayKey>().size(), 8u);
  EXPECT_EQ(prefs::allCases<S::DisplayKey>()[5], S::DisplayKey::statusColors);
  EXPECT_EQ(prefs::fromRawValue<S::CaptionStyle>("titlebar"), S::CaptionStyle::titlebar);
  EXPECT_EQ(prefs::fromRawValue<S::CaptionStyle>("titleBar"), std::nullopt);
  EXPECT_EQ(prefs::fromRawValue<S::CaptionDuration>(""), std::nullopt);
}

}  // namespace
}  // namespace gp::test
