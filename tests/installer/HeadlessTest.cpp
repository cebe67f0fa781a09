// The real glimmerpod-installer program in headless mode, run from a fake
// prefix onto a temporary root, and from the build tree itself.
#include <gtest/gtest.h>

#include "InstallerProgram.h"
#include "platform/graphics/Image.h"

namespace gp::installer {
namespace {

using testing::present;
using testing::readText;
using testing::TempDir;

// Starts the installer as a child process and judges it by its exit status, its two output streams
// and the files it leaves behind. The fixture's tests share the payload and root that
// InstallerProgram provides, and environment variables choose the mode and the action. The two
// BuiltPayloadTest cases use no fixture: one checks the layout of the build tree, the other
// installs from that tree into a temporary root. Both skip when the payload has not been built.
class HeadlessTest : public testing::InstallerProgram {};

TEST_F(HeadlessTest, InstallsAndUninstallsEndToEnd) {
  // This folder is what makes VS Code count as found. Without it the third output line would be a
  // [skip], as in the test of the tags below.
  ASSERT_TRUE(files::makeDirs(home(".vscode")).ok());
  ProcessResult installed = run({"GLIMMERPOD_INSTALL_HEADLESS=1"});
  EXPECT_EQ(installed.exitCode, 0) << installed.err;
  // The whole output is compared, so the root line, the order of the steps and their wording are
  // all fixed by this test.
  EXPECT_EQ(installed.out, rootLine() + "[ok  ] Glimmerpod App — Installed to " + root() +
                               "/home/.local/share/glimmerpod\n"
                               "[ok  ] Status hook — Wired into ~/.claude/settings.json\n"
                               "[ok  ] Editor extension — Installed into VS Code — reload the window\n");
  EXPECT_TRUE(present(home(".local/share/glimmerpod/glimmerpod")));
  EXPECT_TRUE(present(home(".local/bin/glimmerpod")));
  EXPECT_TRUE(present(home(".local/share/icons/hicolor/scalable/apps/glimmerpod.svg")));
  EXPECT_TRUE(present(home(".claude/hooks/glimmerpod-status.sh")));
  EXPECT_TRUE(present(home(".claude/hooks/glimmerpod-usage.py")));
  // Looking for the script's name followed by an argument shows that a command was written, not
  // just that the script is mentioned.
  EXPECT_NE(readText(home(".claude/settings.json")).find("glimmerpod-status.sh needs"), std::string::npos);
  EXPECT_TRUE(present(home(".vscode/extensions/glimmerpod.focus-1.2.3/extension.js")));
  EXPECT_FALSE(present(tmp_ / "real-home")) << "nothing outside the test root";

  // Puts the state folder in place by hand, so that the check for its absence after the uninstall
  // starts from a folder that exists.
  ASSERT_TRUE(files::makeDirs(home(".claude/glimmerpod/icons")).ok());
  ProcessResult removed = run({"GLIMMERPOD_INSTALL_HEADLESS=1", "GLIMMERPOD_INSTALL_ACTION=uninstall"});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_EQ(removed.out,
            rootLine() + "uninstalled: App, hook & state files, settings.json wiring, editor extension\n");
  EXPECT_FALSE(present(home(".local/share/glimmerpod")));
  EXPECT_FALSE(present(home(".local/bin/glimmerpod")));
  EXPECT_FALSE(present(home(".claude/glimmerpod")));

  // Uninstalling twice is no error: the second run exits with 0 and reports that it took nothing.
  ProcessResult nothing = run({"GLIMMERPOD_INSTALL_HEADLESS=1", "GLIMMERPOD_INSTALL_ACTION=uninstall"});
  EXPECT_EQ(nothing.exitCode, 0);
  EXPECT_EQ(nothing.out, rootLine() + "uninstalled: (nothing)\n");
}

TEST_F(HeadlessTest, OnlyExactValuesChooseTheMode) {
  struct Case {
    std::vector<std::string> env;
    bool installs;
  };
  // Headless mode needs the value "1" exactly, so " 1" and "true" do not count. Within that mode,
  // "Uninstall" and "remove" are not the word "uninstall", so they install. An action without
  // headless mode changes nothing on the disk.
  const Case cases[] = {
      {{"GLIMMERPOD_INSTALL_HEADLESS=1", "GLIMMERPOD_INSTALL_DUMPLAYOUT=1"}, true},
      {{"GLIMMERPOD_INSTALL_HEADLESS=1", "GLIMMERPOD_INSTALL_ACTION=Uninstall"}, true},
      {{"GLIMMERPOD_INSTALL_HEADLESS=1", "GLIMMERPOD_INSTALL_ACTION=remove"}, true},
      {{"GLIMMERPOD_INSTALL_HEADLESS= 1"}, false},
      {{"GLIMMERPOD_INSTALL_HEADLESS=true"}, false},
      {{"GLIMMERPOD_INSTALL_ACTION=uninstall"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env.empty() ? "(none)" : c.env.front() + (c.env.size() > 1 ? " " + c.env[1] : ""));
    // The cases share one root. Without this, the files from an installing case would still be
    // there when a later case checks that nothing was installed.
    ASSERT_TRUE(files::removeTree(root()).ok());
    ProcessResult result = run(c.env);
    EXPECT_EQ(present(home(".local/share/glimmerpod/glimmerpod")), c.installs);
    if (c.installs) {
      // Searching backwards from position 0 can match at position 0 alone, so this tests that the
      // output begins with the text.
      EXPECT_EQ(result.out.rfind(rootLine() + "[ok  ] Glimmerpod App", 0), 0u) << result.out;
    } else {
      // No display to show the window on: it says so instead of doing anything.
      EXPECT_EQ(result.exitCode, 2);
      // The explanation goes to the error stream and standard output stays empty. Exit status 2
      // also keeps this case apart from a failed step, which gives 1.
      EXPECT_EQ(result.out, "");
      EXPECT_NE(result.err.find("GLIMMERPOD_INSTALL_HEADLESS=1"), std::string::npos) << result.err;
    }
  }
}

TEST_F(HeadlessTest, TagsAndExitStatusFollowTheSteps) {
  ProcessResult noEditor = run({"GLIMMERPOD_INSTALL_HEADLESS=1"});
  EXPECT_EQ(noEditor.exitCode, 0) << "a skipped step is a success";
  EXPECT_NE(noEditor.out.find("\n[skip] Editor extension — No VS Code / Cursor / Windsurf found — skipped\n"),
            std::string::npos)
      << noEditor.out;

  // Breaks two steps at once, after a run that installed well into the same root. The failures
  // therefore come from the package and not from the home, and the third line shows that the
  // remaining step still runs.
  ASSERT_TRUE(files::remove(payload_.program()).ok());
  ASSERT_TRUE(files::removeTree(payload_.hooks()).ok());
  ProcessResult broken = run({"GLIMMERPOD_INSTALL_HEADLESS=1"});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_EQ(broken.out, rootLine() +
                            "[FAIL] Glimmerpod App — Broken package: the bundled Glimmerpod program is missing\n"
                            "[FAIL] Status hook — Broken package: hook scripts are missing\n"
                            "[skip] Editor extension — No VS Code / Cursor / Windsurf found — skipped\n");
}

TEST_F(HeadlessTest, SpeaksChineseWhenTheUserDoes) {
  // The second argument sets the language of the run. The tags and paths stay as they are in
  // English; the step names and messages change.
  ProcessResult result = run({"GLIMMERPOD_INSTALL_HEADLESS=1"}, "zh_CN.UTF-8");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("\n[ok  ] 状态 hook — 已接线 ~/.claude/settings.json\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n[skip] 编辑器扩展 — 没检测到 VS Code / Cursor / Windsurf，已跳过\n"), std::string::npos);
}

TEST_F(HeadlessTest, UninstallExitsWithOneWhenSomethingStays) {
  ASSERT_TRUE(files::makeDirs(home(".claude/glimmerpod/icons")).ok());
  testing::writeText(home(".claude/glimmerpod/icons/a.png"), "png");
  // Held until the test ends, so the folder is still locked while the uninstall runs. The picture
  // inside cannot be deleted, which keeps the state folder above it in place.
  testing::Unchangeable locked(home(".claude/glimmerpod/icons"));
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  ProcessResult result = run({"GLIMMERPOD_INSTALL_HEADLESS=1", "GLIMMERPOD_INSTALL_ACTION=uninstall"});
  EXPECT_EQ(result.exitCode, 1);
  // A part that was only partly removed is not listed as uninstalled. What stayed is named on the
  // error stream instead.
  EXPECT_EQ(result.out, rootLine() + "uninstalled: (nothing)\n");
  EXPECT_EQ(result.err.rfind("Not removed: ", 0), 0u) << result.err;
}

// The tests that look at the real build: the tree laid out as an install
// is, so the installer run from build/bin finds its payload.
TEST(BuiltPayloadTest, TheBuildTreeIsLaidOutAsAnInstall) {
  const std::string share = std::string(GP_BINARY_DIR) + "/share/glimmerpod";
  if (!files::exists(share)) GTEST_SKIP() << "the payload target has not been built in " << GP_BINARY_DIR;
  EXPECT_TRUE(files::exists(std::string(GP_BINARY_DIR) + "/bin/glimmerpod"));
  // The icon theme files, drawn at build time: a PNG that decodes at its size, and the SVG.
  const std::string icons = share + "/icons/hicolor";
  for (int size : {16, 48, 256}) {
    const std::string n = std::to_string(size);
    auto png = Image::readPng(icons + "/" + n + "x" + n + "/apps/glimmerpod.png");
    ASSERT_TRUE(png.ok()) << n;
    EXPECT_EQ(png->width(), size);
    // Reads the alpha value of the centre pixel, at (24, 24) for the 48-pixel icon. A fully
    // transparent picture of the right size would pass the size check but fail here.
    EXPECT_GT(png->pixel(size / 2, size / 2).a, 200) << "the tile fills the middle";
  }
  // The file has to begin with the svg element itself, with no XML declaration or comment before
  // it.
  EXPECT_EQ(readText(icons + "/scalable/apps/glimmerpod.svg").rfind("<svg ", 0), 0u);
  // The mask keeps the execute bits of owner, group and others, and all three must be set: 0755
  // gives 0111, while 0644 gives 0.
  for (const char* hook : {"glimmerpod-usage.py", "glimmerpod-status.sh", "glimmerpod-hook"})
    EXPECT_EQ(testing::modeOf(share + "/hooks/" + hook) & 0111, 0111u) << hook;
  EXPECT_TRUE(files::exists(share + "/vscode-extension/extension.js"));
  // The version matters because the name of the installed extension folder is made from it.
  EXPECT_NE(readText(share + "/vscode-extension/package.json").find("\"version\""), std::string::npos);
  // The Shell extension in both its forms, the installer picking one by the Shell's version.
  for (const char* form : {"legacy", "modules"}) {
    EXPECT_TRUE(files::exists(share + "/gnome-shell-extension/" + form + "/metadata.json")) << form;
    EXPECT_TRUE(files::exists(share + "/gnome-shell-extension/" + form + "/extension.js")) << form;
  }
}

TEST(BuiltPayloadTest, TheInstallerInTheBuildTreeInstallsEverything) {
  if (!files::exists(std::string(GP_BINARY_DIR) + "/share/glimmerpod"))
    GTEST_SKIP() << "the payload target has not been built in " << GP_BINARY_DIR;
  TempDir tmp;
  // Gives the extension step an editor to install into, so that the real extension files are used
  // and the step is not skipped.
  ASSERT_TRUE(files::makeDirs(tmp / "root/home/.vscode").ok());
  // HOME and the install root point to different folders. The checks below look under the root, so
  // an install that followed HOME would fail them.
  std::vector<std::string> env = {"HOME=" + (tmp / "real-home"), "PATH=/usr/bin:/bin", "LANG=C",
                                  "GLIMMERPOD_INSTALL_ROOT=" + (tmp / "root"), "GLIMMERPOD_INSTALL_HEADLESS=1"};
  auto result = gp::run({testing::kBuiltInstaller}, &env, 60.0);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->exitCode, 0) << result->out << result->err;
  // A skipped step would pass here, so the checks on single files below are what prove that the
  // program, a hook and an icon arrived.
  EXPECT_EQ(result->out.find("[FAIL]"), std::string::npos) << result->out;
  EXPECT_TRUE(present(tmp / "root/home/.local/share/glimmerpod/glimmerpod"));
  EXPECT_TRUE(present(tmp / "root/home/.claude/hooks/glimmerpod-hook"));
  EXPECT_TRUE(present(tmp / "root/home/.local/share/icons/hicolor/48x48/apps/glimmerpod.png"));
}

}  // namespace
}  // namespace gp::installer
