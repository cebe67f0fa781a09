/*
 * Checks an in-memory environment, the process's own environment, and the choice of language tags
 * made from either kind. The language cases each pass a map, so they leave the real variables
 * alone; the one test that needs a real variable sets it and removes it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/foundation/SystemEnvironment.h"

namespace gp {
namespace {

TEST(EnvironmentTest, MapEnvironmentKeepsSetEmptyAndUnsetApart) {
  MapEnvironment env{{"B", "2"}, {"EMPTY", ""}};
  // Only the first equals sign separates name from value, so a value may contain one but a name
  // may not.
  EXPECT_TRUE(env.set("A", "1=one"));
  EXPECT_EQ(env.get("A"), "1=one");
  EXPECT_EQ(env.get("EMPTY"), "");
  EXPECT_TRUE(env.has("EMPTY"));
  EXPECT_FALSE(env.has("MISSING"));
  EXPECT_EQ(env.get("MISSING"), std::nullopt);
  // Entries come out ordered by name, although A was set last.
  EXPECT_EQ(env.entries(), (std::vector<std::string>{"A=1=one", "B=2", "EMPTY="}));

  // The length 3 keeps the zero byte in the last name; without it the string would end at X, which
  // is a valid name.
  for (const std::string& bad : {std::string(), std::string("X=Y"), std::string("X\0Y", 3)}) {
    EXPECT_FALSE(env.set(bad, "v"));
  }
  env.unset("B");
  env.unset("NEVER");
  EXPECT_EQ(env.entries(), (std::vector<std::string>{"A=1=one", "EMPTY="}));
}

TEST(EnvironmentTest, SystemEnvironmentReadsThisProcess) {
  ::setenv("GP_ENV_TEST", "value with = sign", 1);
  const SystemEnvironment sys;
  EXPECT_EQ(sys.get("GP_ENV_TEST"), "value with = sign");
  EXPECT_EQ(sys.get("GP_ENV_TEST=value with "), std::nullopt);  // never a prefix match
  EXPECT_EQ(sys.get(""), std::nullopt);
  const MapEnvironment copy(sys);
  EXPECT_EQ(copy.get("GP_ENV_TEST"), "value with = sign");
  ::unsetenv("GP_ENV_TEST");
  EXPECT_FALSE(sys.has("GP_ENV_TEST"));
}

TEST(PreferredLanguagesTest, FirstSetVariableDecides) {
  using Env = MapEnvironment;
  struct Case {
    Env env;
    std::vector<std::string> want;
  };
  // The order of precedence is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Character sets are dropped,
  // and Chinese gains a script from its region: Hant for TW and HK, Hans for CN, SG or no region.
  // In the LANGUAGE list the repeated zh_CN and the C vanish, leaving three tags in their first
  // order.
  const Case cases[] = {
      {Env{}, {"en-US"}},
      {Env{{"LANG", "zh_CN.UTF-8"}}, {"zh-Hans-CN"}},
      {Env{{"LANG", "zh_TW.Big5"}}, {"zh-Hant-TW"}},
      {Env{{"LANG", "zh_HK.UTF-8"}}, {"zh-Hant-HK"}},
      {Env{{"LANG", "zh_SG"}}, {"zh-Hans-SG"}},
      {Env{{"LANG", "zh"}}, {"zh-Hans"}},
      {Env{{"LANG", "en_US.UTF-8"}}, {"en-US"}},
      {Env{{"LANG", "de"}}, {"de"}},
      {Env{{"LANG", "de_DE@euro"}}, {"de-DE"}},
      {Env{{"LANG", "sr_RS@latin"}}, {"sr-Latn-RS"}},
      {Env{{"LANG", "es_419.UTF-8"}}, {"es-419"}},
      {Env{{"LANG", "zh-Hant-TW"}}, {"zh-Hant-TW"}},
      {Env{{"LANG", "pt-br"}}, {"pt-BR"}},
      {Env{{"LANG", "C.UTF-8"}}, {"en-US"}},
      {Env{{"LANG", "POSIX"}}, {"en-US"}},
      {Env{{"LANG", "/etc/evil"}}, {"en-US"}},
      {Env{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"fr-FR"}},
      {Env{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"ja-JP"}},
      // "C" in a variable that is set still decides: no language.
      {Env{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, {"en-US"}},
      // Empty values count as unset.
      {Env{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}}, {"ko-KR"}},
      {Env{{"LANGUAGE", "zh_CN:en_US:zh_CN:C:fr"}, {"LANG", "de_DE"}},
       {"zh-Hans-CN", "en-US", "fr"}},
      // A list naming nothing usable leaves the choice to the locale variables.
      {Env{{"LANGUAGE", "::"}, {"LANG", "it_IT.UTF-8"}}, {"it-IT"}},
  };
  for (const auto& c : cases) {
    // Spells out the variables so that a failure shows which case it was.
    std::string described;
    for (const auto& e : c.env.entries()) described += e + " ";
    EXPECT_EQ(preferredLanguages(c.env), c.want) << described;
  }
}

}  // namespace
}  // namespace gp
