// The hook wiring of Claude Code's settings file, on real files.
#include "installer/SettingsWiring.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "platform/foundation/Json.h"

namespace gp::installer {
namespace {

using nlohmann::json;
using testing::present;
using testing::readText;
using testing::TempDir;
using testing::writeText;

using testing::kEnglish;
using testing::kChinese;

// Wires and unwires settings files in a temporary home and checks what is left: bytes, parsed
// values, file modes, folder listings and the note for the user. The expected hooks are built by
// ownGroup() and wiredEvents(), and a test adds them to the user's own values before it compares.
// The fixture's wire() and unwire() make a new SettingsWiring for each call, so the file alone
// carries state from one call to the next. Tests that look for a backup pass a fixed clock, which
// makes its name known beforehand but also the same each time, so an old backup must be removed
// before the next is made.
json ownGroup(const std::string& argument) {
  return json::parse(R"({"hooks": [{"type": "command", "command": "~/.claude/hooks/glimmerpod-status.sh )" +
                     argument + R"("}]})");
}

// The wired events, each ending with our group.
json wiredEvents() {
  // The table is spelled out here rather than taken from the installer's own, so a changed event
  // or argument shows up as a failed test. Every event gets a list of exactly one group, which
  // lets callers take groups[0].
  json hooks = json::object();
  const std::pair<const char*, const char*> rows[] = {
      {"UserPromptSubmit", "working"}, {"PreToolUse", "working"}, {"PostToolUse", "working"},
      {"Stop", "done"},                {"Notification", "needs"}, {"PermissionRequest", "needs"},
      {"SessionStart", "session-start"}, {"PreCompact", "working"},   {"PostCompact", "working"},
      {"SessionEnd", "session-end"}};
  for (auto [event, argument] : rows) hooks[event] = json::array({ownGroup(argument)});
  return hooks;
}

// Gives the same moment on every call, so that a backup's name can be compared in full. Two
// backups made with it ask for the same name.
class FixedClock final : public WallClock {
 public:
  explicit FixedClock(double t) : t_(t) {}
  double now() const override { return t_; }

 private:
  double t_;
};

constexpr double kBackupMoment = 1797253509.75;  // 2026-12-14T13:05:09.75Z
// The name keeps whole seconds only, so the .75 is dropped, and the colons of the time become
// hyphens. Backups within one second therefore collide, which a test below relies on.
constexpr const char* kBackupName = "settings.json.bak-2026-12-14T13-05-09Z";

// Parses without exceptions: bad text gives a discarded value and a failure that shows the text.
// Comments and trailing commas are not accepted here, so reading a result with it also proves that
// plain JSON was written.
json parsed(const std::string& text) {
  auto value = json::parse(text, nullptr, false);
  EXPECT_FALSE(value.is_discarded()) << text;
  return value;
}

class SettingsWiringTest : public ::testing::Test {
 protected:
  std::string claudeDir() const { return tmp_ / "home/.claude"; }
  std::string settings() const { return claudeDir() + "/settings.json"; }
  // Uses no fixed clock; a test that checks a backup's name builds its own SettingsWiring with
  // one.
  WireOutcome wire(const ILang& lang = kEnglish) const { return SettingsWiring(lang).wire(settings(), claudeDir()); }
  UnwireOutcome unwire() const { return SettingsWiring(kEnglish).unwire(settings()); }

  TempDir tmp_;
  FixedClock clock_{kBackupMoment};
};

// One input and the user's part of the result. The wired groups are left out of "after", because
// the test adds them for all cases alike.
struct WireCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file (and no .claude folder)
  std::string after;                  // the expected settings, "hooks" merged with wiredEvents()
};

TEST_F(SettingsWiringTest, MergesAndKeepsEverythingElseAndIsStableWhenRepeated) {
  const std::string oldOwn = R"({"type": "command", "command": "~/.claude/hooks/glimmerpod-status.sh working"})";
  // The integers in the foreign numbers case are the largest unsigned and the smallest signed
  // 64-bit values, the last ones that fit. Own entries are replaced only under the wired events:
  // the one under "SubagentStop" stays here, though unwiring would take it out.
  const WireCase cases[] = {
      {"missing file", std::nullopt, R"({})"},
      {"zero bytes", "", R"({})"},
      {"only blanks", " \n\t\n", R"({})"},
      {"hooks null", R"({"hooks": null})", R"({})"},
      {"foreign members and numbers",
       R"({"model": "opus", "env": {"A": "1"}, "n": [1.0, 1e-7, -0, 18446744073709551615, -9223372036854775808]})",
       R"({"model": "opus", "env": {"A": "1"}, "n": [1.0, 1e-7, -0, 18446744073709551615, -9223372036854775808]})"},
      {"long fractions and exponents are ordinary numbers",
       R"({"pi": 3.14159265358979323846264, "third": 0.333333333333333333333, "e": 1.0e-0000000000000000000001})",
       R"({"pi": 3.14159265358979323846264, "third": 0.333333333333333333333, "e": 1.0e-0000000000000000000001})"},
      {"foreign hooks beside an own entry under the same event",
       R"({"hooks": {"Stop": [{"matcher": "x", "hooks": [{"type": "command", "command": "other.sh"}, )" + oldOwn +
           R"(]}]}})",
       R"({"hooks": {"Stop": [{"matcher": "x", "hooks": [{"type": "command", "command": "other.sh"}]}]}})"},
      {"a group of only own entries is replaced",
       R"({"hooks": {"Stop": [{"hooks": [)" + oldOwn + "," + oldOwn + R"(]}]}})", R"({})"},
      {"own entries under another event stay",
       R"({"hooks": {"SubagentStop": [{"hooks": [)" + oldOwn + R"(]}]}})",
       R"({"hooks": {"SubagentStop": [{"hooks": [)" + oldOwn + R"(]}]}})"},
      {"capitalised product word is not ours",
       R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "Glimmerpod-notify"}]}]}})",
       R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "Glimmerpod-notify"}]}]}})"},
      {"shapes we do not know are kept",
       R"({"hooks": {"Stop": ["weird", 3, {"hooks": "x"}, {"matcher": "m"}, {"hooks": []},
                              {"hooks": [7, {"command": 5}, {"type": "command"}]}]}})",
       R"({"hooks": {"Stop": ["weird", 3, {"hooks": "x"}, {"matcher": "m"}, {"hooks": []},
                              {"hooks": [7, {"command": 5}, {"type": "command"}]}]}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(files::removeTree(tmp_ / "home").ok());  // each case on an empty home
    if (c.before) writeText(settings(), *c.before);

    WireOutcome first = wire();
    ASSERT_TRUE(first.ok) << first.note;
    EXPECT_EQ(first.note, "Wired into ~/.claude/settings.json");
    std::string once = readText(settings());
    json expected = parsed(c.after);
    json hooks = expected.contains("hooks") ? expected["hooks"] : json::object();
    const json wired = wiredEvents();
    // Appends our group at the end of each event's list, after whatever the user has there. In the
    // case with "other.sh" the expected "Stop" list holds two groups, the user's with matcher "x"
    // and then ours, while the other nine events hold ours alone.
    for (auto& [event, groups] : wired.items()) {
      if (!hooks.contains(event)) hooks[event] = json::array();
      hooks[event].push_back(groups[0]);
    }
    expected["hooks"] = hooks;
    // Compares values, so the order of members does not count here; the next test checks the order
    // on the raw text.
    EXPECT_EQ(parsed(once), expected) << once;

    ASSERT_TRUE(wire().ok);
    EXPECT_EQ(readText(settings()), once) << "a second wiring gives the same bytes";
  }
}

// The user's file comes back laid out as they had it: members in their
// order (ours after them), "/" as written, indented, one final line feed.
TEST_F(SettingsWiringTest, WritesTheUsersOrderIndentedWithoutEscapes) {
  // "b" stands before "a" and "z" before "y", so a writer that sorts members would be caught.
  writeText(settings(), R"({"b": 1.0, "a": "x/y", "c": {"z": 1, "y": 2}})");
  ASSERT_TRUE(wire().ok);
  std::string text = readText(settings());
  // rfind with position 0 asks whether the text starts with this piece. It compares raw text
  // because parsing would hide order and indentation.
  EXPECT_EQ(text.rfind("{\n  \"b\": 1.0,\n  \"a\": \"x/y\",\n  \"c\": {\n    \"z\": 1,\n    \"y\": 2\n  },\n"
                       "  \"hooks\": {\n    \"UserPromptSubmit\": [\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\"command\": \"~/.claude/hooks/glimmerpod-status.sh done\""), std::string::npos);
  EXPECT_EQ(text.find("\\/"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "\n}\n");
  ASSERT_EQ(unwire().kind, UnwireOutcome::Kind::Removed);
  // "hooks" is gone entirely, since the wiring made it and nothing else was in it. The layout
  // stays indented; the single line that the user wrote is not restored.
  EXPECT_EQ(readText(settings()), "{\n  \"b\": 1.0,\n  \"a\": \"x/y\",\n  \"c\": {\n    \"z\": 1,\n    \"y\": 2\n  }\n}\n");
}

// Comments and trailing commas, as people write settings by hand: every
// member is kept; the comments cannot be written back, so the file as it was
// is kept whole in a backup, and the note says so.
TEST_F(SettingsWiringTest, AFileWithCommentsOrTrailingCommasKeepsItsMembers) {
  // The "//" inside the value of "A" must survive: a reader that strips comments without heeding
  // strings would cut the value short.
  const std::string original =
      "{\n  // the model I use\n  \"model\": \"opus\", /* block */\n  \"env\": {\"A\": \"1//not a comment\",},\n"
      "  \"permissions\": {\"allow\": [\"Bash(ls)\",],},\n}\n";
  writeText(settings(), original);
  const WireOutcome outcome = SettingsWiring(kEnglish, &clock_).wire(settings(), claudeDir());
  ASSERT_TRUE(outcome.ok) << outcome.note;
  EXPECT_EQ(outcome.note, std::string("Wired into ~/.claude/settings.json — its comments are not kept; the file as it "
                                      "was is backed up as ") + kBackupName);
  // The raw string has the delimiter j because the text contains a closing bracket followed by a
  // quote, in "Bash(ls)", which would end a plain raw string.
  json expected = parsed(R"j({"model": "opus", "env": {"A": "1//not a comment"},
                             "permissions": {"allow": ["Bash(ls)"]}})j");
  expected["hooks"] = wiredEvents();
  EXPECT_EQ(parsed(readText(settings())), expected);
  EXPECT_EQ(readText(claudeDir() + "/" + kBackupName), original) << "the file as it was, byte for byte";

  // Taking our entries out again keeps the members too.
  ASSERT_TRUE(files::remove(claudeDir() + "/" + kBackupName).ok());
  // The rewritten file no longer has comments. A new one is put in so that unwiring, too, meets a
  // file it cannot write back as it was.
  writeText(settings(), "// mine\n" + readText(settings()));
  const UnwireOutcome unwired = SettingsWiring(kEnglish, &clock_).unwire(settings());
  ASSERT_EQ(unwired.kind, UnwireOutcome::Kind::Removed);
  EXPECT_NE(unwired.message.find(kBackupName), std::string::npos) << unwired.message;
  expected.erase("hooks");
  EXPECT_EQ(parsed(readText(settings())), expected);
}

// Another program writing the file while the installer works: the installer
// writes only over what it read, else reads again, so no change of the other
// writer's is undone; one that never stops leaves the file to it.
TEST_F(SettingsWiringTest, AnotherWritersChangeIsNeverUndone) {
  writeText(settings(), R"({"model": "opus"})");
  struct Case {
    const char* what;
    int changes;  // how many times the other program writes, each just before ours
    bool ok;
  };
  const Case cases[] = {
      {"once", 1, true},
      {"every time", SettingsWiring::kTries, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(settings(), R"({"model": "opus"})");
    int written = 0;
    // Stands in for the other program: it writes between our read and our
    // write, which is what the check before the rename must catch.
    SettingsWiring wiring(kEnglish);
    // Runs in each attempt after the read and before the write. With one change the first attempt
    // finds the file altered and the second succeeds; with kTries changes every attempt is spoilt
    // and the wiring gives up.
    wiring.setBetweenReadAndWrite([&] {
      if (written >= c.changes) return;
      ++written;
      // The counter goes into the value, so the final theme tells which write survived: "dark1" in
      // the first case, and the number of kTries in the second. It also shows that all the planned
      // changes took place.
      writeText(settings(), R"({"model": "opus", "theme": "dark)" + std::to_string(written) + R"("})");
    });
    const WireOutcome outcome = wiring.wire(settings(), claudeDir());
    EXPECT_EQ(outcome.ok, c.ok) << outcome.note;
    const json now = parsed(readText(settings()));
    EXPECT_EQ(now.value("theme", ""), "dark" + std::to_string(c.changes)) << "the other writer's last change stays";
    if (c.ok) {
      EXPECT_EQ(now["hooks"], wiredEvents());
    } else {
      // Giving up must leave the other program's file without any part of our wiring.
      EXPECT_FALSE(now.contains("hooks"));
      EXPECT_EQ(outcome.note.rfind("~/.claude/settings.json kept changing", 0), 0u) << outcome.note;
      EXPECT_EQ(*files::listDir(claudeDir()), std::vector<std::string>{"settings.json"}) << "no temporary left";
    }
  }
}

TEST_F(SettingsWiringTest, AnObjectThatCannotBeKeptWholeIsLeftByteForByteAndTheStepFails) {
  struct Case {
    const char* name;
    std::string content;
    const char* reason;
    // The default suits a file that cannot be read without loss. The two cases with a wrongly
    // shaped "hooks" override it: they are readable JSON, so unwiring finds nothing of ours rather
    // than failing to read.
    UnwireOutcome::Kind unwired = UnwireOutcome::Kind::Unreadable;
  };
  const Case cases[] = {
      {"integer beyond 64 bits", R"({"n": 123456789012345678901234567890})", "is not valid JSON"},
      {"hooks is a list", R"({"hooks": [{"Stop": []}]})", "\"hooks\" is not an object",
       UnwireOutcome::Kind::NothingFound},
      {"an event is not a list", R"({"hooks": {"Stop": {"hooks": []}}})", "\"hooks\" → \"Stop\" is not a list",
       UnwireOutcome::Kind::NothingFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(settings(), c.content, 0600);
    WireOutcome outcome = wire();
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.note.find(c.reason), std::string::npos) << outcome.note;
    EXPECT_NE(outcome.note.find("left unchanged"), std::string::npos) << outcome.note;
    EXPECT_EQ(readText(settings()), c.content);
    // The mode is checked along with the bytes, since a rewrite with the same content could still
    // have changed it.
    EXPECT_EQ(testing::modeOf(settings()), 0600u);
    EXPECT_EQ(*files::listDir(claudeDir()), std::vector<std::string>{"settings.json"}) << "no backup, no temporary";
    EXPECT_EQ(unwire().kind, c.unwired);
    EXPECT_EQ(readText(settings()), c.content);
  }
}

// A file with nothing that can be kept is copied whole beside it, then
// rebuilt with the wiring alone.
TEST_F(SettingsWiringTest, AFileThatIsNotAJsonObjectIsBackedUpAndRebuilt) {
  const FixedClock clock(kBackupMoment);
  const std::string backup = claudeDir() + "/" + kBackupName;
  // The overlong integer leads to a rebuild here because it sits in a list; inside an object the
  // same number makes the step fail instead, as the test above shows. The NUL case gives its
  // length because a plain literal would end at the NUL and be empty.
  const std::pair<const char*, std::string> cases[] = {
      {"invalid JSON", R"({"hooks": {)"},
      {"list at the top", "[1, 2]"},
      {"text at the top", "\"x\""},
      {"invalid UTF-8", "{\"a\": \"\xff\"}"},
      {"list with an integer beyond 64 bits", "[123456789012345678901234567890]"},
      {"nothing but a NUL", std::string(1, '\0')},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    // The mode 0644 differs from the 0600 expected of the backup, so the checks can tell a private
    // copy from one that took over the file's mode, and the rebuilt file must keep 0644.
    writeText(settings(), content, 0644);
    WireOutcome outcome = SettingsWiring(kEnglish, &clock).wire(settings(), claudeDir());
    EXPECT_TRUE(outcome.ok) << outcome.note;
    EXPECT_EQ(outcome.note, std::string("settings.json was unreadable — backed up as ") + kBackupName + ", rebuilt");
    EXPECT_EQ(readText(backup), content);
    EXPECT_EQ(testing::modeOf(backup), 0600u) << "the copy is the user's alone";
    EXPECT_EQ(parsed(readText(settings())), json({{"hooks", wiredEvents()}}));
    EXPECT_EQ(testing::modeOf(settings()), 0644u);
    EXPECT_EQ(*files::listDir(claudeDir()), (std::vector<std::string>{"settings.json", kBackupName}));
    // All cases share one backup name, so a copy left here would make the next case fail to back
    // up.
    ASSERT_TRUE(files::remove(backup).ok());
  }

  writeText(settings(), "{ not json");
  WireOutcome chinese = SettingsWiring(kChinese, &clock).wire(settings(), claudeDir());
  EXPECT_TRUE(chinese.ok);
  EXPECT_EQ(chinese.note, std::string("原 settings.json 无法解析，已备份为 ") + kBackupName + " 后重建");
}

TEST_F(SettingsWiringTest, WithoutABackupTheUnreadableFileIsNotReplaced) {
  const FixedClock clock(kBackupMoment);
  const std::string backup = claudeDir() + "/" + kBackupName;
  const std::string elsewhere = tmp_ / "elsewhere.json";
  auto wireAt = [&] { return SettingsWiring(kEnglish, &clock).wire(settings(), claudeDir()); };
  // What each obstacle must lead to: a failed step, a note that gives the reason in brackets, and
  // the old content still in place.
  auto expectUntouched = [&](const WireOutcome& outcome) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.note.rfind("~/.claude/settings.json is unreadable and could not be backed up (", 0), 0u)
        << outcome.note;
    EXPECT_EQ(readText(settings()), "[1]");
  };

  // A backup of the same second is already there: it is not overwritten.
  writeText(settings(), "[1]");
  writeText(backup, "an earlier backup");
  expectUntouched(wireAt());
  EXPECT_EQ(readText(backup), "an earlier backup");
  ASSERT_TRUE(files::remove(backup).ok());

  // A link at the backup's name is never written through.
  ASSERT_EQ(::symlink(elsewhere.c_str(), backup.c_str()), 0);
  expectUntouched(wireAt());
  EXPECT_FALSE(present(elsewhere));
  ASSERT_TRUE(files::remove(backup).ok());

  // A folder that takes no new file.
  {
    // The block ends the lock's life before the folder is listed. A skip leaves the whole test, so
    // that last listing is then not reached.
    testing::Unchangeable locked(claudeDir());
    if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
    expectUntouched(wireAt());
  }
  EXPECT_EQ(*files::listDir(claudeDir()), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsWiringTest, AFailedRebuildKeepsTheOldFileAndLeavesNoBackup) {
  // The file lives behind a link, in a folder that takes no new file: the
  // backup beside the link is made, the rebuild cannot be.
  const FixedClock clock(kBackupMoment);
  const std::string real = tmp_ / "dotfiles/settings.json";
  writeText(real, "[1]");
  ASSERT_TRUE(files::makeDirs(claudeDir()).ok());
  ASSERT_EQ(::symlink(real.c_str(), settings().c_str()), 0);
  // Locked only after the file and the link are set up. The backup goes into .claude, which stays
  // writable, while replacing the real file needs a new one in the locked folder.
  testing::Unchangeable locked(tmp_ / "dotfiles");
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  WireOutcome outcome = SettingsWiring(kEnglish, &clock).wire(settings(), claudeDir());
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.note.rfind("Writing settings.json failed: ", 0), 0u) << outcome.note;
  EXPECT_EQ(readText(real), "[1]");
  // Only the link is left: the backup made before the failed rebuild has been taken away again, as
  // the old file is still there.
  EXPECT_EQ(*files::listDir(claudeDir()), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsWiringTest, SomethingThatIsNotAFileIsNotReadOrReplaced) {
  ASSERT_TRUE(files::makeDirs(settings()).ok());  // a folder where the file belongs
  WireOutcome outcome = wire();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.note.rfind("Cannot read ~/.claude/settings.json (", 0), 0u) << outcome.note;
  ASSERT_TRUE(files::remove(settings()).ok());

  // Opening a pipe for reading waits for a writer, and there is none, so it is part of the check
  // that wire() returns at all.
  ASSERT_EQ(::mkfifo(settings().c_str(), 0600), 0);  // would block a plain read
  EXPECT_FALSE(wire().ok);
  // lstat looks at the entry itself without opening it, and shows that the pipe was not replaced
  // by a regular file.
  EXPECT_EQ(files::lstat(settings())->kind, files::FileInfo::Kind::Fifo);
}

TEST_F(SettingsWiringTest, ProblemsAreExplainedInChinese) {
  writeText(settings(), R"({"hooks": []})");
  WireOutcome outcome = wire(kChinese);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.note.find("不是对象，未作任何改动"), std::string::npos) << outcome.note;
  // With the file gone the second call takes the missing-file path, which gives the success note
  // in Chinese.
  ASSERT_TRUE(files::remove(settings()).ok());
  EXPECT_EQ(wire(kChinese).note, "已接线 ~/.claude/settings.json");
}

TEST_F(SettingsWiringTest, ReplacesAtomicallyKeepingModeAndWritingThroughALink) {
  std::string real = tmp_ / "dotfiles/claude-settings.json";
  writeText(real, R"({"model": "opus"})", 0600);
  ASSERT_TRUE(files::makeDirs(claudeDir()).ok());
  ASSERT_EQ(::symlink(real.c_str(), settings().c_str()), 0);

  ASSERT_TRUE(wire().ok);
  // A rename onto the settings path would have put a regular file in the link's place. The link
  // must remain, with the new content in the file it points to.
  EXPECT_EQ(files::lstat(settings())->kind, files::FileInfo::Kind::Symlink);
  EXPECT_EQ(testing::modeOf(real), 0600u);
  EXPECT_EQ(parsed(readText(real))["model"], "opus");
  EXPECT_TRUE(parsed(readText(real))["hooks"].contains("Stop"));
  // The replacement is made in the real file's folder, so that is where a forgotten temporary
  // would show.
  EXPECT_EQ(files::listDir(tmp_ / "dotfiles")->size(), 1u) << "no temporary file left";
}

TEST_F(SettingsWiringTest, AWriteFailureIsReportedAndTheOldFileStays) {
  writeText(settings(), R"({"model": "opus"})");
  // The file can still be read, but its folder takes no new entry, so the failure comes at the
  // write and not at the read.
  testing::Unchangeable locked(claudeDir());
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  WireOutcome outcome = wire();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.note.rfind("Writing settings.json failed: ", 0), 0u) << outcome.note;
  EXPECT_EQ(readText(settings()), R"({"model": "opus"})");
}

// One input with the expected outcome kind. "after" is set only for cases that rewrite the file,
// and is compared by value; the others are compared byte for byte.
struct UnwireCase {
  const char* name;
  std::optional<std::string> before;
  UnwireOutcome::Kind kind;
  std::optional<std::string> after;  // nullopt: the file must keep its bytes
};

TEST_F(SettingsWiringTest, UnwiringRemovesOnlyOurEntries) {
  const std::string own = R"({"type": "command", "command": "~/.claude/hooks/glimmerpod-status.sh done"})";
  const std::string other = R"({"type": "command", "command": "other.sh"})";
  using K = UnwireOutcome::Kind;
  // Only what our removal empties is tidied away. In the last case "SubagentStop" disappears
  // because its one entry was ours, while "Idle" was empty before and stays. An empty group
  // without any entry of ours does not count as something found.
  const UnwireCase cases[] = {
      {"no file", std::nullopt, K::NothingFound, std::nullopt},
      {"no hooks member", R"({"model": "opus"})", K::NothingFound, std::nullopt},
      {"hooks not an object", R"({"hooks": [1]})", K::NothingFound, std::nullopt},
      {"no own entry, an empty group", R"({"hooks": {"Stop": [{"hooks": []}], "Idle": []}})", K::NothingFound,
       std::nullopt},
      {"only our groups: events and hooks go, the rest stays",
       R"({"model": "opus", "hooks": {"Stop": [{"hooks": [)" + own + R"(]}], "Notification": [{"hooks": [)" + own +
           R"(]}]}})",
       K::Removed, R"({"model": "opus"})"},
      {"a shared group keeps the other entry and its matcher",
       R"({"hooks": {"Stop": [{"matcher": "m", "hooks": [)" + own + "," + other + R"(]}]}})", K::Removed,
       R"({"hooks": {"Stop": [{"matcher": "m", "hooks": [)" + other + R"(]}]}})"},
      {"an event outside the wiring table, untouched events with empty lists stay",
       R"({"hooks": {"SubagentStop": [{"hooks": [)" + own + R"(]}], "Idle": [], "Odd": "x"}})", K::Removed,
       R"({"hooks": {"Idle": [], "Odd": "x"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) {
      writeText(settings(), *c.before);
    } else {
      (void)files::remove(settings());
    }
    UnwireOutcome outcome = unwire();
    EXPECT_EQ(outcome.kind, c.kind) << outcome.message;
    if (c.after) {
      EXPECT_EQ(parsed(readText(settings())), parsed(*c.after));
    } else {
      // For the case without a file the expected text is what readText() gives for a missing one,
      // so this also shows that unwiring did not create it.
      EXPECT_EQ(readText(settings()), c.before.value_or("<missing>"));
    }
  }
}

TEST_F(SettingsWiringTest, WiringThenUnwiringGivesBackTheUsersSettings) {
  const std::string mine =
      R"({"env": {"X": "1"}, "hooks": {"Stop": [{"matcher": "m", "hooks": [{"type": "command", "command": "a.sh"}]}],
          "PreToolUse": [{"hooks": [{"type": "command", "command": "b.sh"}]}]}})";
  writeText(settings(), mine);
  ASSERT_TRUE(wire().ok);
  EXPECT_EQ(unwire().kind, UnwireOutcome::Kind::Removed);
  // Values are compared, not bytes, because wiring has indented the file in between.
  EXPECT_EQ(parsed(readText(settings())), parsed(mine));
  // A second unwiring finds nothing, so repeating it is harmless to the file's outcome kind and
  // reports no removal.
  EXPECT_EQ(unwire().kind, UnwireOutcome::Kind::NothingFound);
}

TEST_F(SettingsWiringTest, AFailedUnwriteIsReported) {
  // The entry has neither a type nor a folder in its command and is still taken as ours; otherwise
  // the outcome would be NothingFound and no write would be tried.
  writeText(settings(), R"({"hooks": {"Stop": [{"hooks": [{"command": "glimmerpod-status.sh done"}]}]}})");
  testing::Unchangeable locked(claudeDir());
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  UnwireOutcome outcome = unwire();
  EXPECT_EQ(outcome.kind, UnwireOutcome::Kind::WriteFailed);
  EXPECT_EQ(outcome.message.rfind("Writing settings.json failed: ", 0), 0u) << outcome.message;
}

}  // namespace
}  // namespace gp::installer
