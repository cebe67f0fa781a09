// The GNOME Shell extension shipped in the installer's resources: installed
// under the user's extensions folder by the extensions step (the folder named
// as its metadata names it), replaced on reinstall, removed by uninstall, and
// the user's other extensions left alone; nothing of it where no GNOME Shell
// is installed.
#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/InstallerCore.h"
#include "installer/ShellExtension.h"
#include "platform/foundation/Json.h"

namespace gp::installer {
namespace {

using testing::CountingQuitter;
using testing::makePayload;
using testing::present;
using testing::readText;
using testing::TempDir;
using testing::writeText;

using testing::kEnglish;

class ShellExtensionInstallTest : public ::testing::Test {
 protected:
  ShellExtensionInstallTest() {
    auto payload = makePayload(tmp_ / "prefix");
    prefix_ = payload.prefix;
    // The extension as the repository ships it.
    EXPECT_TRUE(files::copyTree(std::string(GP_SOURCE_DIR) + "/companions/gnome-shell-extension",
                                payload.share() + "/gnome-shell-extension")
                    .ok());
    paths_ = InstallPaths{tmp_ / "root/Applications", tmp_ / "root/home", true};
    EXPECT_TRUE(files::makeDirs(paths_.home).ok());
  }
  // A machine with GNOME Shell unless told otherwise; the tests never ask the real one.
  InstallerCore core(std::optional<std::string> shell = "GNOME Shell 44.9") {
    return InstallerCore(paths_, Payload::fromPrefix(prefix_), kEnglish, quitter_, [shell] { return shell; });
  }
  std::string extensions() const { return paths_.home + "/.local/share/gnome-shell/extensions"; }

  TempDir tmp_;
  std::string prefix_;
  InstallPaths paths_;
  CountingQuitter quitter_;
};

TEST_F(ShellExtensionInstallTest, InstalledUnderItsOwnUuidReplacedAndRemovedAlone) {
  writeText(extensions() + "/other@example.org/metadata.json", "{}");
  auto results = core().install();
  const std::string ours = extensions() + "/" + kShellExtensionUuid;
  ASSERT_TRUE(present(ours + "/extension.js"));
  auto metadata = gp::json::parse(readText(ours + "/metadata.json"));
  ASSERT_TRUE(metadata);
  EXPECT_EQ((*metadata)["uuid"], kShellExtensionUuid) << "GNOME Shell loads an extension only from its uuid's folder";
  bool said = false;
  for (const auto& r : results) said |= r.detail.find("gnome-extensions enable " + std::string(kShellExtensionUuid)) !=
                                         std::string::npos;
  EXPECT_TRUE(said) << "the step says how to enable it";

  // A reinstall replaces what an older version left.
  writeText(ours + "/stale.js", "old");
  core().install();
  EXPECT_FALSE(present(ours + "/stale.js"));

  UninstallResult removed = core().uninstall();
  EXPECT_NE(std::find(removed.labels.begin(), removed.labels.end(), "GNOME Shell extension"), removed.labels.end());
  EXPECT_FALSE(present(ours));
  EXPECT_TRUE(present(extensions() + "/other@example.org/metadata.json"));
  EXPECT_TRUE(core().uninstall().labels.empty());
}

TEST_F(ShellExtensionInstallTest, WithoutGnomeShellNothingIsPutInPlaceOrClaimed) {
  ASSERT_TRUE(files::makeDirs(paths_.home + "/.vscode").ok());
  auto results = core(std::nullopt).install();
  EXPECT_FALSE(present(extensions())) << "not even the extensions folder";
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[2].ok);
  EXPECT_EQ(results[2].detail.find("GNOME"), std::string::npos) << results[2].detail;
}

}  // namespace
}  // namespace gp::installer
