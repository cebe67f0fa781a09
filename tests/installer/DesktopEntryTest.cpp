// The launcher entry: the program's path quoted for its Exec key, written by
// the app step under the install root and removed by the uninstall.
#include "installer/DesktopEntry.h"

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/InstallerCore.h"

namespace gp::installer {
namespace {

TEST(DesktopEntry, ExecValueQuotesWhatNeedsIt) {
  struct Case {
    std::string program;
    std::optional<std::string> exec;
  } cases[] = {
      {"/opt/Glimmerpod.app/Contents/MacOS/glimmerpod", "/opt/Glimmerpod.app/Contents/MacOS/glimmerpod"},
      {"/home/a b/glimmerpod", "\"/home/a b/glimmerpod\""},
      {"/home/a$b/g", "\"/home/a\\\\$b/g\""},             // \$ in the argument, its backslash doubled
      {"/home/\"q\"/g", "\"/home/\\\\\"q\\\\\"/g\""},
      {"/home/back\\slash/g", "\"/home/back\\\\\\\\slash/g\""},
      {"/home/100%/g", "/home/100%%/g"},                   // not a field code
      {"/home/x;rm -rf/g", "\"/home/x;rm -rf/g\""},
      {"/home/a\nExec=evil", std::nullopt},
      {"/home/a\rb", std::nullopt},
      {"/home/tab\tx", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(execValue(c.program), c.exec) << c.program;
}

TEST(DesktopEntry, WrittenByTheAppStepAndRemovedByUninstall) {
  testing::TempDir tmp;
  InstallPaths paths{tmp / "root apps/Applications", tmp / "root apps/home", true};
  ASSERT_TRUE(files::makeDirs(paths.home).ok());
  auto payload = testing::makePayload(tmp / "prefix");
  testing::CountingQuitter quitter;
  const ILang english(false);
  InstallerCore core(paths, Payload::fromPrefix(payload.prefix), english, quitter);
  auto results = core.install();
  ASSERT_TRUE(results[0].ok) << results[0].detail;
  EXPECT_EQ(results[0].detail, "Installed to " + paths.appDir());

  EXPECT_EQ(paths.desktopEntry(), paths.home + "/.local/share/applications/glimmerpod.desktop");
  std::string text = testing::readText(paths.desktopEntry());
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=Glimmerpod\n"), std::string::npos);
  // The root's folder name has a blank: the path is quoted.
  EXPECT_NE(text.find("\nExec=\"" + paths.installedProgram() + "\"\n"), std::string::npos) << text;
  // TryExec is a plain string; the icon comes from the theme; windows group under it.
  EXPECT_NE(text.find("\nTryExec=" + paths.installedProgram() + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=glimmerpod\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nStartupWMClass=Glimmerpod\n"), std::string::npos) << text;
  EXPECT_TRUE(files::exists(paths.installedProgram()));

  auto removed = core.uninstall();
  EXPECT_FALSE(files::lstat(paths.desktopEntry()).ok());
  ASSERT_FALSE(removed.labels.empty());
  EXPECT_EQ(removed.labels.front(), "App");
  EXPECT_TRUE(removed.failures.empty());
  // Once gone, nothing is claimed.
  EXPECT_TRUE(core.uninstall().labels.empty());
}

}  // namespace
}  // namespace gp::installer

namespace gp::installer {
namespace {

TEST(DesktopEntry, TryExecEscapesBackslashesOnlyAndRefusesLineBreaks) {
  auto text = desktopEntryText("/home/a b\\c/glimmerpod");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\nTryExec=/home/a b\\\\c/glimmerpod\n"), std::string::npos) << *text;
  EXPECT_FALSE(desktopEntryText("/home/x\nTryExec=/bin/evil"));
}

}  // namespace
}  // namespace gp::installer
