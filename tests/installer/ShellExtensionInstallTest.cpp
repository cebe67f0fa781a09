// The GNOME Shell extension shipped in the installer's payload: the form
// the installed Shell loads, chosen by its version text, installed under the
// user's extensions folder by the extensions step (the folder named as its
// metadata names it), replaced on reinstall, removed by uninstall, and the
// user's other extensions left alone; nothing of it where no GNOME Shell is
// installed.
#include <gtest/gtest.h>

#include <filesystem>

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
    extensionForms_ = payload.share() + "/gnome-shell-extension";
    // The extension's two forms as the build makes them.
    EXPECT_TRUE(files::copyTree(std::string(GP_BINARY_DIR) + "/gnome-shell-extension", extensionForms_)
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
  std::string extensionForms_;  // the payload's gnome-shell-extension folder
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
  EXPECT_EQ((*metadata)["programs"], nlohmann::json::array({paths_.installedProgram()}))
      << "the extension serves the installed program alone";
  bool said = false;
  for (const auto& r : results) said |= r.detail.find("gnome-extensions enable " + std::string(kShellExtensionUuid)) !=
                                         std::string::npos;
  EXPECT_TRUE(said) << "the step says how to enable it";
  // The fixture's Shell is 44: the legacy form, which lists it, so the step adds no note on the form.
  EXPECT_EQ((*metadata)["shell-version"][0], "42");
  for (const auto& r : results) EXPECT_EQ(r.detail.find("installed the form"), std::string::npos) << r.detail;

  // A GNOME Shell whose version cannot be read gets the legacy form, and the step says why.
  auto unreadable = core("GNOME Shell").install();
  ASSERT_EQ(unreadable.size(), 3u);
  EXPECT_TRUE(unreadable[2].ok) << unreadable[2].detail;
  EXPECT_NE(unreadable[2].detail.find("is not one we can read"), std::string::npos) << unreadable[2].detail;
  metadata = gp::json::parse(readText(ours + "/metadata.json"));
  ASSERT_TRUE(metadata);
  EXPECT_EQ((*metadata)["shell-version"][0], "42");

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

// What `gnome-shell --version` printed picks the form; only the version's
// major number is read from it, and only to choose between the two.
TEST(ShellExtensionFormTest, TheVersionTextPicksTheForm) {
  using Form = ShellExtensionForm;
  struct Case {
    std::string_view text;
    Form form;
    std::optional<int> major;
    bool listed;
  };
  const Case cases[] = {
      {"GNOME Shell 42.9", Form::Legacy, 42, true},
      {"GNOME Shell 44.2\n", Form::Legacy, 44, true},
      {"GNOME Shell 45.beta", Form::Modules, 45, true},
      {"GNOME Shell 48.7", Form::Modules, 48, true},
      {"  GNOME Shell 49.1", Form::Modules, 49, true},
      {"48.7", Form::Modules, 48, true},  // the bus's ShellVersion property says only this
      // Newer than the metadata lists: still the ES-module form.
      {"GNOME Shell 50.alpha", Form::Modules, 50, false},
      {"GNOME Shell 41.3", Form::Legacy, 41, false},
      {"GNOME Shell 3.38.4", Form::Legacy, 3, false},
      // Unreadable: the legacy form, the documented default.
      {"", Form::Legacy, std::nullopt, false},
      {"GNOME Shell", Form::Legacy, std::nullopt, false},
      {"Mutter 48", Form::Legacy, std::nullopt, false},
      {"GNOME Shell 99999999999999999999", Form::Legacy, std::nullopt, false},
      {"GNOME Shell -48", Form::Legacy, std::nullopt, false},
      {"\nGNOME Shell 48.7", Form::Legacy, std::nullopt, false},  // only the first line counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const std::optional<ShellExtensionFormChoice> choice = chooseShellExtensionForm(c.text);
    ASSERT_TRUE(choice) << "a GNOME Shell is there, whatever its version says";
    EXPECT_EQ(choice->form, c.form);
    EXPECT_EQ(choice->major, c.major);
    EXPECT_EQ(choice->listed, c.listed);
  }
  // No answer: no GNOME Shell here, so no form at all and the step skips the extension.
  EXPECT_FALSE(chooseShellExtensionForm(std::nullopt));
}

// The step's word after the enable comes from what the Shell says, in the
// words of GNOME 43's tool and of GNOME 48's.
TEST(ShellExtensionStateTest, TheStateLineOfGnomeExtensionsInfoIsRead) {
  using State = ShellExtensionState;
  const auto info = [](const std::string& state) {
    return std::string(kShellExtensionUuid) + "\n  Name: Glimmerpod windows\n  Description: Lets Glimmerpod see the "
           "windows (State: none)\n  Path: /home/u/.local/share/gnome-shell/extensions/x\n  Enabled: Yes\n  State: " +
           state + "\n";
  };
  const std::pair<std::string, State> cases[] = {
      {info("ENABLED"), State::Enabled},         {info("ACTIVE"), State::Enabled},
      {info("DISABLED"), State::NotEnabled},     {info("INACTIVE"), State::NotEnabled},
      {info("INITIALIZED"), State::NotEnabled},  {info("OUT OF DATE"), State::OutOfDate},
      {info("ERROR"), State::Failed},            {info("ACTIVATING"), State::Unknown},
      {info("SOMETHING NEW"), State::Unknown},   {info("ACTIVE \r"), State::Enabled},
      // An extension the Shell has not read: its complaint goes to stderr, nothing here.
      {"", State::Unknown},
      {"State:", State::Unknown},
  };
  for (const auto& [output, state] : cases) {
    SCOPED_TRACE(output);
    EXPECT_EQ(readShellExtensionState(output), state);
  }
}

// Installed straight from the step, for a Shell whose version was read.
TEST_F(ShellExtensionInstallTest, TheFormForTheShellsVersionIsInstalledAndAStrangeVersionOnlyShowsInTheNote) {
  const std::string ours = extensions() + "/" + kShellExtensionUuid;
  const ShellExtension step(paths_.home + "/.local/share", "/opt/glimmerpod/glimmerpod", kEnglish, false);
  const std::optional<std::string> payload = extensionForms_;
  struct Case {
    std::string version;
    std::string firstListed;  // in the installed metadata
    std::string note;         // in the step's line; "" for none
  };
  const Case cases[] = {
      {"GNOME Shell 48.7", "45", ""},
      {"GNOME Shell 43.9", "42", ""},
      {"GNOME Shell 51.0", "45", "newer than 49"},
      // Whatever the text holds, it names no path and runs nothing: it is shown, printable and cut short.
      {"GNOME Shell 47; rm -rf ~/../..", "45", ""},
      {"../../x\x1b[2J\x07" + std::string(100, 'y'), "42", "is not one we can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const ShellExtensionOutcome outcome = step.install(payload, c.version);
    ASSERT_TRUE(outcome.ok) << outcome.detail;
    auto metadata = gp::json::parse(readText(ours + "/metadata.json"));
    ASSERT_TRUE(metadata);
    EXPECT_EQ((*metadata)["shell-version"][0], c.firstListed);
    EXPECT_EQ((*metadata)["programs"], nlohmann::json::array({"/opt/glimmerpod/glimmerpod"}));
    if (c.note.empty()) {
      EXPECT_EQ(outcome.detail.find(';', outcome.detail.find("log in again")), std::string::npos) << outcome.detail;
    } else {
      EXPECT_NE(outcome.detail.find(c.note), std::string::npos) << outcome.detail;
    }
    EXPECT_EQ(outcome.detail.find('\x1b'), std::string::npos) << "the text is shown printable";
    EXPECT_EQ(outcome.detail.find(std::string(50, 'y')), std::string::npos) << "the text is cut short";
  }
  // Only our folder was made: no path came from the text.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(extensions())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{kShellExtensionUuid});
}

// A payload without the chosen form fails the step with a clear line and installs nothing.
TEST_F(ShellExtensionInstallTest, AMissingFormFailsTheStep) {
  const ShellExtension step(paths_.home + "/.local/share", "/opt/glimmerpod/glimmerpod", kEnglish, false);
  writeText(prefix_ + "/partial/legacy/metadata.json", "{}");
  const ShellExtensionOutcome outcome = step.install(prefix_ + "/partial", std::string("GNOME Shell 48.7"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.detail.find("modules form is missing"), std::string::npos) << outcome.detail;
  EXPECT_FALSE(present(extensions() + "/" + kShellExtensionUuid));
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
