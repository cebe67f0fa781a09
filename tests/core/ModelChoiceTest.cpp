// The model the user picked for a session: the process's own argument or
// environment first, then the user's settings of the client.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/core/discovery/ModelChoice.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

TEST(ModelChoice, TheArgumentThenTheEnvironment) {
  const std::string claude = "/home/u/.local/bin/claude";
  // The last --model wins, so haiku then opus gives opus. The search starts after the program name
  // and stops at a bare --. A flag with no value after it and an empty ANTHROPIC_MODEL= both count
  // as no choice.
  const struct Case {
    const char* name;
    std::vector<std::string> args, env;
    std::optional<std::string> expected;
  } cases[] = {
      {"none", {claude}, {"HOME=/home/u"}, std::nullopt},
      {"an argument", {claude, "--model", "sonnet[1m]"}, {}, "sonnet[1m]"},
      {"joined", {claude, "--resume", "--model=claude-opus-4-6[1m]"}, {}, "claude-opus-4-6[1m]"},
      {"the last one given", {claude, "--model", "haiku", "--model", "opus"}, {}, "opus"},
      {"the environment", {claude}, {"ANTHROPIC_MODEL=claude-sonnet-4-6[1m]", "HOME=/h"}, "claude-sonnet-4-6[1m]"},
      {"the argument before the environment", {claude, "--model", "haiku"}, {"ANTHROPIC_MODEL=opus[1m]"}, "haiku"},
      {"a flag without its value", {claude, "--model"}, {}, std::nullopt},
      {"after the options", {claude, "--", "--model", "opus"}, {}, std::nullopt},
      {"only the program's own name", {"--model"}, {"ANTHROPIC_MODEL="}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(processModelChoice(c.args, c.env), c.expected) << c.name;
}

// One ModelSetting object is kept throughout, so each call must notice that the file has appeared,
// changed, become a link or gone.
TEST(ModelChoice, TheUsersSettingsFollowTheFile) {
  test::TestDir home;
  ModelSetting setting(home.file(".claude/settings.json"));
  EXPECT_EQ(setting.model(), "");
  home.write(".claude/settings.json", R"({"model": "opus[1m]", "hooks": {}})");
  EXPECT_EQ(setting.model(), "opus[1m]");
  // A wrong type, a wrong top level, cut-off JSON, an empty file and a missing key read as an
  // empty string, and the earlier opus[1m] must not linger.
  for (const char* content : {"{\"model\": 5}", "[\"model\"]", "{\"model\": \"sonnet\"", "", "{}"}) {
    home.write(".claude/settings.json", content);
    EXPECT_EQ(setting.model(), "") << content;
  }
  // Kept in the user's dotfiles and linked into place: still theirs.
  home.write("dotfiles/claude-settings.json", R"({"model": "claude-sonnet-4-6[1m]"})");
  // symlink fails when the path exists, so the plain file has to go first.
  ASSERT_EQ(::unlink(home.file(".claude/settings.json").c_str()), 0);
  ASSERT_EQ(::symlink(home.file("dotfiles/claude-settings.json").c_str(), home.file(".claude/settings.json").c_str()), 0);
  EXPECT_EQ(setting.model(), "claude-sonnet-4-6[1m]");
  // This removes the link and leaves its target in the dotfiles, yet the setting reads empty.
  ASSERT_EQ(::unlink(home.file(".claude/settings.json").c_str()), 0);
  EXPECT_EQ(setting.model(), "");
}

}  // namespace
}  // namespace gp
