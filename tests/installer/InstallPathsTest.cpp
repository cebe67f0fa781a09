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

// Resolves install places from environments built in memory and compares them with paths under a
// temporary folder. With a test root set, each place moves below it and the home folder is
// created; without one, XDG_DATA_HOME can move the data folder and nothing is created. Old install
// locations are worked out in the same call, because later steps have to clear them. The last two
// tests cover how a path is shown to the user and how the language is chosen.
TEST(InstallPathsTest, TestRootMovesEveryPlaceUnderIt) {
  TempDir tmp;
  MapEnvironment env{{"HOME", "/nonexistent-home"},
                     {"GLIMMERPOD_INSTALL_ROOT", tmp / "root/"},
                     {"XDG_DATA_HOME", "/nonexistent-data"}};
  // The root is given with a slash at its end, yet the expected paths hold a single one.
  // XDG_DATA_HOME is set as well and has no effect, so a test run cannot write to a data folder
  // outside the root.
  InstallPaths paths = InstallPaths::resolve(env);
  EXPECT_TRUE(paths.isSandboxed);
  EXPECT_EQ(paths.home, tmp / "root/home");
  EXPECT_TRUE(files::exists(paths.home));
  EXPECT_FALSE(files::exists(tmp / "root/Applications")) << "the old place is never made";
  struct Case {
    std::string got, want;
  } cases[] = {
      {paths.appDir(), tmp / "root/home/.local/share/glimmerpod"},
      {paths.installedProgram(), tmp / "root/home/.local/share/glimmerpod/glimmerpod"},
      {paths.programLink(), tmp / "root/home/.local/bin/glimmerpod"},
      {paths.desktopEntry(), tmp / "root/home/.local/share/applications/glimmerpod.desktop"},
      {paths.iconTheme(), tmp / "root/home/.local/share/icons/hicolor"},
      {paths.claudeDir(), tmp / "root/home/.claude"},
      {paths.hooksDir(), tmp / "root/home/.claude/hooks"},
      {paths.settings(), tmp / "root/home/.claude/settings.json"},
      {paths.stateDir(), tmp / "root/home/.claude/glimmerpod"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Under a test root both old places are listed although neither folder need exist. Without a
  // root, a missing shared folder is left out, as a later test shows.
  EXPECT_EQ(paths.oldInstalls(), (std::vector<std::string>{tmp / "root/Applications/Glimmerpod.app",
                                                           tmp / "root/home/Applications/Glimmerpod.app"}));
}

TEST(InstallPathsTest, TestRootWithTildeOrRelativePath) {
  TempDir tmp;
  // The tilde stands for the HOME of the given environment, so "~/t" becomes the folder t inside
  // the temporary folder.
  MapEnvironment tilde{{"HOME", tmp.path()}, {"GLIMMERPOD_INSTALL_ROOT", "~/t"}};
  InstallPaths paths = InstallPaths::resolve(tilde);
  EXPECT_EQ(paths.oldApplications, tmp / "t/Applications");
  EXPECT_EQ(paths.home, tmp / "t/home");
  EXPECT_TRUE(files::exists(tmp / "t/home"));

  // The working directory belongs to the whole process, so it is saved here, changed for the one
  // call and put back before the result is checked. The buffer starts full of zero bytes, which
  // lets c_str() end at the path's real length.
  std::string saved(4096, '\0');
  ASSERT_NE(::getcwd(saved.data(), saved.size()), nullptr);
  ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
  MapEnvironment relative{{"HOME", "/x"}, {"GLIMMERPOD_INSTALL_ROOT", "rel"}};
  InstallPaths fromCwd = InstallPaths::resolve(relative);
  ASSERT_EQ(::chdir(saved.c_str()), 0);
  // Holds after the working directory has been put back, so the relative root was made absolute
  // while it was being resolved.
  EXPECT_EQ(fromCwd.home, tmp / "rel/home");
}

TEST(InstallPathsTest, UserPlacesFollowXdgDataHomeAndCreateNothing) {
  TempDir tmp;
  std::string shared = tmp / "Applications";
  // The shared folder has to exist for its old bundle to be listed in the loop below.
  ASSERT_TRUE(files::makeDirs(shared).ok());
  struct Case {
    const char* dataHome;  // nullptr: unset
    std::string appDir;
  } cases[] = {
      {nullptr, tmp / "me/.local/share/glimmerpod"},
      {"", tmp / "me/.local/share/glimmerpod"},
      {"relative/data", tmp / "me/.local/share/glimmerpod"},  // invalid: ignored
      {"/srv/data/", "/srv/data/glimmerpod"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
    // An empty root counts as no root at all. Otherwise every case here would be taken for a test
    // run.
    MapEnvironment env{{"HOME", tmp / "me"}, {"GLIMMERPOD_INSTALL_ROOT", ""}};
    if (c.dataHome) env.set("XDG_DATA_HOME", c.dataHome);
    InstallPaths paths = InstallPaths::resolve(env, shared);
    EXPECT_FALSE(paths.isSandboxed);
    EXPECT_EQ(paths.appDir(), c.appDir);
    EXPECT_EQ(paths.programLink(), tmp / "me/.local/bin/glimmerpod") << "the link is not a data file";
    EXPECT_EQ(paths.oldInstalls(),
              (std::vector<std::string>{shared + "/Glimmerpod.app", tmp / "me/Applications/Glimmerpod.app"}));
  }
  MapEnvironment env{{"HOME", tmp / "me"}};
  // The shared folder does not exist, so its bundle is left out. The one in the home is listed
  // even though that home does not exist either.
  InstallPaths unshared = InstallPaths::resolve(env, tmp / "NoSuchFolder");
  EXPECT_EQ(unshared.oldInstalls(), std::vector<std::string>{tmp / "me/Applications/Glimmerpod.app"});
  EXPECT_FALSE(files::exists(tmp / "me")) << "resolving the places makes no folder";
}

// The home has to match as a whole folder name: "/home/anna/x" begins with the letters of
// "/home/ann" but lies outside it. A home of "/" shortens nothing, or every absolute path would
// get a tilde.
TEST(InstallPathsTest, DisplayPathAbbreviatesTheHomeFolderOnly) {
  EXPECT_EQ(displayPath("/home/ann/.local/share/glimmerpod", "/home/ann"), "~/.local/share/glimmerpod");
  EXPECT_EQ(displayPath("/home/ann", "/home/ann"), "~");
  EXPECT_EQ(displayPath("/home/anna/x", "/home/ann"), "/home/anna/x");
  EXPECT_EQ(displayPath("/srv/data/glimmerpod", "/home/ann"), "/srv/data/glimmerpod");
  EXPECT_EQ(displayPath("/x", "/"), "/x");
}

TEST(ILangTest, FirstPreferredLanguageDecides) {
  struct Case {
    std::vector<std::string> languages;
    bool zh;
  };
  // Later entries do not count: "en-CN" followed by "zh-Hans" gives English. An empty list and the
  // single letter "z" check that short input falls back to English too.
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
