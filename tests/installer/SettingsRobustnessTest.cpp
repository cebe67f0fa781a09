// The user's settings file may hold anything: every wiring or unwiring either
// succeeds with all the user's other values kept, rebuilds a file with nothing
// to keep after copying its bytes to a backup, or fails and leaves the file
// byte for byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/HookMerge.h"
#include "installer/SettingsWiring.h"
#include "platform/foundation/Json.h"
#include "tests/support/ByteMutator.h"

namespace gp::installer {
namespace {

using nlohmann::json;
using testing::present;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// The settings backups in `folder`, read and removed: the bytes of each.
std::vector<std::string> takeBackups(const std::string& folder) {
  std::vector<std::string> out;
  const std::vector<std::string> names = files::listDir(folder).valueOr({});
  for (const std::string& name : names) {
    if (name.rfind("settings.json.bak-", 0) != 0) continue;
    out.push_back(readText(folder + "/" + name));
    EXPECT_TRUE(files::remove(folder + "/" + name).ok());
  }
  return out;
}

const std::string kSample = R"json({
  "model": "opus",
  "env": {"MAX_THINKING_TOKENS": "8000", "LIMIT": 9223372036854775807, "RATIO": 0.125},
  "permissions": {"allow": ["Bash(make:*)", "Read"], "deny": []},
  "statusLine": {"type": "command", "command": "~/bin/status"},
  "hooks": {
    "PreToolUse": [
      {"matcher": "Bash", "hooks": [{"type": "command", "command": "~/bin/audit"}]},
      {"hooks": [{"type": "command", "command": "~/.claude/hooks/glimmerpod-status.sh working"}]}
    ],
    "Stop": [{"hooks": [{"type": "command", "command": "~/bin/notify", "timeout": 5}]}],
    "SubagentStop": [{"hooks": [{"type": "command", "command": "~/bin/other"}]}]
  }
})json";

// The user's own values: the document without our entries, emptied lists and
// an emptied "hooks". A null "hooks" or event reads as absent, as wiring
// treats it.
json userValues(json settings) {
  if (settings.is_object() && settings.contains("hooks") && settings["hooks"].is_null()) settings.erase("hooks");
  nlohmann::ordered_json inOrder = settings;
  hookmerge::unwire(inOrder);
  settings = json(inOrder);
  if (settings.is_object() && settings.contains("hooks") && settings["hooks"].is_object()) {
    json& hooks = settings["hooks"];
    for (auto it = hooks.begin(); it != hooks.end();) {
      it = (it->is_array() && it->empty()) || it->is_null() ? hooks.erase(it) : std::next(it);
    }
    if (hooks.empty()) settings.erase("hooks");
  }
  return settings;
}

TEST(SettingsRobustness, WireAndUnwireKeepTheUsersValuesOrTheWholeFile) {
  // 400 damaged settings files, each wired and then unwired.
  TempDir tmp;
  const std::string claudeDir = tmp / "home/.claude";
  const std::string path = claudeDir + "/settings.json";
  const SettingsWiring wiring{ILang(false)};
  test::ByteMutator m(700);
  int wired = 0;
  int refused = 0;
  int rebuilt = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string before = m.mutateJson(kSample);
    writeText(path, before, 0600);
    SCOPED_TRACE("case " + std::to_string(i) + ": " + before.substr(0, 400));
    auto original = gp::json::parse(before);
    if (original && !original->is_object()) original = makeError("not an object");

    WireOutcome outcome = wiring.wire(path, claudeDir);
    const std::string afterWire = readText(path);
    const std::vector<std::string> backups = takeBackups(claudeDir);
    if (!outcome.ok) {
      ++refused;
      EXPECT_EQ(afterWire, before);
      EXPECT_FALSE(outcome.note.empty());
      EXPECT_TRUE(backups.empty());
    } else {
      ++wired;
      auto after = gp::json::parse(afterWire);
      ASSERT_TRUE(after);
      if (original) {
        EXPECT_EQ(userValues(*after), userValues(*original));
        EXPECT_TRUE(backups.empty());
      } else {
        // Nothing could be kept: the old bytes are in the backup, the file holds the wiring alone.
        ++rebuilt;
        EXPECT_EQ(backups, std::vector<std::string>{before});
        EXPECT_EQ(userValues(*after), json::object());
      }
      // Wired: every event has our group at its end.
      for (const auto& row : hookmerge::kWiring) {
        const json& list = (*after)["hooks"][std::string(row.event)];
        ASSERT_TRUE(list.is_array() && !list.empty());
        EXPECT_EQ(list.back(), json(hookmerge::installerGroup(row.argument)));
      }
    }

    const std::string beforeUnwire = readText(path);
    UnwireOutcome removed = wiring.unwire(path);
    const std::string afterUnwire = readText(path);
    switch (removed.kind) {
      case UnwireOutcome::Kind::Removed: {
        auto a = gp::json::parse(afterUnwire);
        auto b = gp::json::parse(beforeUnwire);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(userValues(*a), userValues(*b));
        EXPECT_EQ(userValues(*a), *a);  // nothing of ours is left
        break;
      }
      case UnwireOutcome::Kind::NothingFound:
      case UnwireOutcome::Kind::Unreadable:
        EXPECT_EQ(afterUnwire, beforeUnwire);
        break;
      case UnwireOutcome::Kind::WriteFailed:
        ADD_FAILURE() << removed.message;
        break;
    }
  }
  EXPECT_GT(wired, rebuilt);
  EXPECT_GT(refused, 0);
  EXPECT_GT(rebuilt, 0);
}

TEST(SettingsRobustness, HostileFilesAreLeftAsTheyAreOrBackedUpWhole) {
  TempDir tmp;
  const std::string claudeDir = tmp / "home/.claude";
  const std::string path = claudeDir + "/settings.json";
  const SettingsWiring wiring{ILang(false)};
  const std::string deep = "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
  // An object whose values would not survive a rewrite is refused.
  const std::vector<std::string> refusedCases = {
      "{\"n\": 99999999999999999999}",
      "{\"n\": -99999999999999999999}",
      "{\"hooks\": {\"Stop\": 99999999999999999999}}",
      "{\"hooks\": []}",
      "{\"hooks\": {\"Stop\": {}}}",
  };
  for (const std::string& text : refusedCases) {
    writeText(path, text, 0600);
    EXPECT_FALSE(wiring.wire(path, claudeDir).ok) << text;
    EXPECT_EQ(readText(path), text);
    EXPECT_TRUE(takeBackups(claudeDir).empty()) << text;
    const UnwireOutcome::Kind kind = wiring.unwire(path).kind;
    EXPECT_TRUE(kind == UnwireOutcome::Kind::Unreadable || kind == UnwireOutcome::Kind::NothingFound) << text;
    EXPECT_EQ(readText(path), text);
  }
  // Anything that is not a JSON object is kept whole in a backup and rebuilt.
  const std::vector<std::string> rebuiltCases = {
      "{\"n\": 1e400}",
      "{\"hooks\": 1e400}",
      "{\"a\": \"\xff\"}",
      "{\"a\": \"\\ud800\"}",
      "[1, 2]",
      deep,
      std::string("{\"a\":\0}", 7),
  };
  for (const std::string& text : rebuiltCases) {
    writeText(path, text, 0600);
    EXPECT_EQ(wiring.unwire(path).kind, UnwireOutcome::Kind::Unreadable) << text.substr(0, 60);
    EXPECT_EQ(readText(path), text);
    EXPECT_TRUE(wiring.wire(path, claudeDir).ok) << text.substr(0, 60);
    EXPECT_EQ(takeBackups(claudeDir), std::vector<std::string>{text}) << text.substr(0, 60);
  }
  // A trailing comma is read past: the member stays, the file as it was is
  // kept whole in a backup too.
  writeText(path, "{\"a\": 1,}", 0600);
  EXPECT_EQ(wiring.unwire(path).kind, UnwireOutcome::Kind::NothingFound);
  EXPECT_EQ(readText(path), "{\"a\": 1,}");
  EXPECT_TRUE(wiring.wire(path, claudeDir).ok);
  EXPECT_EQ(takeBackups(claudeDir), std::vector<std::string>{"{\"a\": 1,}"});
  EXPECT_EQ(json::parse(readText(path)).value("a", 0), 1);
  // Repeated keys: whichever value is read, the file is wired whole.
  writeText(path, "{\"model\": \"a\", \"model\": \"b\"}", 0600);
  EXPECT_TRUE(wiring.wire(path, claudeDir).ok);
  EXPECT_TRUE(present(path));
}

}  // namespace
}  // namespace gp::installer
