// The uninstall takes away GNOME keyboard shortcuts of ours that a run of
// the app left behind, through the real `gsettings` on a settings file of
// the test's own: the user's shortcuts stay, in their order.
#include "installer/GnomeShortcuts.h"

#include <gtest/gtest.h>

#include "platform/foundation/GVariantText.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/Text.h"
#include "tests/support/TempDir.h"

namespace gp::installer {
namespace {

// Plants shortcut entries in a private settings store with the gsettings program, runs the
// removal, then reads the store back. SetUp fills one environment list, and both the test's own
// gsettings calls and the GnomeShortcuts object receive it, so the two sides work on the same
// file. The last test needs no planted entries, since it asks just the path rule.
constexpr const char* kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kBinding = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";

class GnomeShortcutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The keyfile backend keeps its file under XDG_CONFIG_HOME, so each test starts from an empty
    // store in its own temporary folder and the desktop's real settings are not touched.
    env = {"GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + dir.path(), "HOME=" + dir.path(), "PATH=/usr/bin:/bin"};
    // Runs before any value is set. A program that cannot start gives no result, and an unknown
    // schema gives a nonzero exit; both end in a skip.
    auto probe = gp::run({"gsettings", "list-keys", kMediaKeys}, &env, 10);
    if (!probe || probe->exitCode != 0) GTEST_SKIP() << "gsettings or GNOME's media-keys schema is not installed";
  }
  // Returns the value as gsettings prints it, quotes included, so an empty string reads as two
  // quote marks. "(failed)" equals none of the expected values, so a failed read fails the
  // comparison.
  std::string get(const std::string& schema, const std::string& key) {
    auto r = gp::run({"gsettings", "get", schema, key}, &env, 10);
    return r && r->exitCode == 0 ? text::trim(r->out) : "(failed)";
  }
  void set(const std::string& schema, const std::string& key, const std::string& value) {
    auto r = gp::run({"gsettings", "set", schema, key, value}, &env, 10);
    ASSERT_TRUE(r && r->exitCode == 0) << schema << " " << key;
  }
  // The closing slash is required: gsettings addresses these entries as schema:path, and a
  // settings path has to end in a slash.
  static std::string path(const std::string& name) { return std::string(kShortcutFolder) + name + "/"; }

  gp::test::TempDir dir;
  std::vector<std::string> env;
};

TEST_F(GnomeShortcutsTest, OursLeaveTheListAndTheirKeysAreClearedTheUsersStay) {
  const std::string next = path("glimmerpod-next");
  const std::string unlisted = path("glimmerpod-show-list");
  set(kMediaKeys, "custom-keybindings", gvariantStringList({path("custom0"), next, path("custom1")}));
  set(std::string(kBinding) + ":" + next, "command", "'/gone/glimmerpod --hotkey next'");
  set(std::string(kBinding) + ":" + next, "binding", "'<Super>n'");
  // Off the list already, its keys still set.
  set(std::string(kBinding) + ":" + unlisted, "command", "'/gone/glimmerpod --hotkey show-list'");
  set(std::string(kBinding) + ":" + path("custom0"), "command", "'gedit'");

  std::vector<std::string> failures;
  // True means that something was taken away. The same call further down finds nothing and returns
  // false, without a failure in either case.
  EXPECT_TRUE(GnomeShortcuts(env).remove(failures));
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(*parseGVariantStringList(get(kMediaKeys, "custom-keybindings")),
            (std::vector<std::string>{path("custom0"), path("custom1")}));
  EXPECT_EQ(get(std::string(kBinding) + ":" + next, "command"), "''");
  EXPECT_EQ(get(std::string(kBinding) + ":" + next, "binding"), "''");
  EXPECT_EQ(get(std::string(kBinding) + ":" + unlisted, "command"), "''");
  EXPECT_EQ(get(std::string(kBinding) + ":" + path("custom0"), "command"), "'gedit'");
  // Nothing of ours is left to take.
  EXPECT_FALSE(GnomeShortcuts(env).remove(failures));
  EXPECT_TRUE(failures.empty());
}

TEST_F(GnomeShortcutsTest, OnlyOurOwnPathsCount) {
  // The name needs something after "glimmerpod-", may hold no further slash, and must sit directly
  // in the shortcut folder with a slash at its end. So "glimmerpod-x/../custom0/" is refused
  // although it starts with the right words.
  const struct {
    std::string path;
    bool ours;
  } cases[] = {{path("glimmerpod-next"), true},       {path("glimmerpod-show-list"), true},
               {path("glimmerpod-"), false},          {path("glimmerpod-x/../custom0"), false},
               {path("custom0"), false},              {"/elsewhere/glimmerpod-next/", false},
               {std::string(kShortcutFolder) + "glimmerpod-next", false}};
  for (const auto& c : cases) EXPECT_EQ(GnomeShortcuts::isOurs(c.path), c.ours) << c.path;
}

}  // namespace
}  // namespace gp::installer
