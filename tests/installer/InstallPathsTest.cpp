// Where an install goes, and which language the installer speaks.
#include "installer/InstallPaths.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/ILang.h"
#include "platform/foundation/MapEnvironment.h"

namespace gp::installer {
namespace {

using testing::TempDir;

TEST(InstallPathsTest, TestRootMovesEveryPlaceUnderIt) {
  TempDir tmp;
  MapEnvironment env{{"HOME", "/nonexistent-home"}, {"GLIMMERPOD_INSTALL_ROOT", tmp / "root/"}};
  InstallPaths paths = InstallPaths::resolve(env);
  EXPECT_TRUE(paths.isSandboxed);
  EXPECT_EQ(paths.applications, tmp / "root/Applications");
  EXPECT_EQ(paths.home, tmp / "root/home");
  EXPECT_TRUE(files::exists(paths.applications));
  EXPECT_TRUE(files::exists(paths.home));
  EXPECT_EQ(paths.installedApp(), tmp / "root/Applications/Glimmerpod.app");
  EXPECT_EQ(paths.claudeDir(), tmp / "root/home/.claude");
  EXPECT_EQ(paths.hooksDir(), tmp / "root/home/.claude/hooks");
  EXPECT_EQ(paths.settings(), tmp / "root/home/.claude/settings.json");
  EXPECT_EQ(paths.stateDir(), tmp / "root/home/.claude/glimmerpod");
}

TEST(InstallPathsTest, TestRootWithTildeOrRelativePath) {
  TempDir tmp;
  MapEnvironment tilde{{"HOME", tmp.path()}, {"GLIMMERPOD_INSTALL_ROOT", "~/t"}};
  InstallPaths paths = InstallPaths::resolve(tilde);
  EXPECT_EQ(paths.applications, tmp / "t/Applications");
  EXPECT_EQ(paths.home, tmp / "t/home");
  EXPECT_TRUE(files::exists(tmp / "t/home"));

  std::string saved(4096, '\0');
  ASSERT_NE(::getcwd(saved.data(), saved.size()), nullptr);
  ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
  MapEnvironment relative{{"HOME", "/x"}, {"GLIMMERPOD_INSTALL_ROOT", "rel"}};
  InstallPaths fromCwd = InstallPaths::resolve(relative);
  ASSERT_EQ(::chdir(saved.c_str()), 0);
  EXPECT_EQ(fromCwd.home, tmp / "rel/home");
}

TEST(InstallPathsTest, WithoutTestRootUsesSharedFolderOnlyWhenWritable) {
  TempDir tmp;
  std::string shared = tmp / "Applications";
  ASSERT_TRUE(files::makeDirs(shared).ok());
  MapEnvironment env{{"HOME", tmp / "me"}, {"GLIMMERPOD_INSTALL_ROOT", ""}};

  InstallPaths writable = InstallPaths::resolve(env, shared);
  EXPECT_FALSE(writable.isSandboxed);
  EXPECT_EQ(writable.applications, shared);
  EXPECT_EQ(writable.home, tmp / "me");

  InstallPaths missing = InstallPaths::resolve(env, tmp / "NoSuchFolder");
  EXPECT_EQ(missing.applications, tmp / "me/Applications");
  EXPECT_TRUE(files::exists(tmp / "me/Applications"));
}

TEST(ILangTest, FirstPreferredLanguageDecides) {
  struct Case {
    std::vector<std::string> languages;
    bool zh;
  };
  const Case cases[] = {
      {{"zh-Hant-TW", "en-US"}, true}, {{"zh"}, true},       {{"en-CN", "zh-Hans"}, false},
      {{}, false},                     {{"de-DE"}, false},  {{"z"}, false},
  };
  for (const auto& c : cases) {
    ILang lang = ILang::fromPreferredLanguages(c.languages);
    EXPECT_EQ(lang.isZH(), c.zh) << (c.languages.empty() ? "(empty)" : c.languages.front());
    EXPECT_EQ(lang.L("中", "en"), c.zh ? "中" : "en");
  }
  EXPECT_TRUE(ILang::fromEnvironment(MapEnvironment{{"LANG", "zh_CN.UTF-8"}}).isZH());
  EXPECT_FALSE(ILang::fromEnvironment(MapEnvironment{{"LANG", "C"}}).isZH());
}

}  // namespace
}  // namespace gp::installer
