// Hot keys as GNOME custom keybindings: only our own paths are added to and
// taken from the user's list, a list that cannot be read back exactly is
// never written, a stale keybinding of ours is replaced rather than doubled,
// and the real `gsettings` program reads and writes what we give it.
#include "platform/wayland/gnome/GnomeKeybindings.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/Process.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/system/HotKeys.h"
#include "platform/wayland/KeyNames.h"
#include "tests/support/TempDir.h"

namespace gp::wayland {
namespace {

// The settings as GSettings text, keyed by "schema key"; an unset key reads
// as the schema's default ("@as []" for the list, "''" for the others).
class MemorySettings final : public GSettingsStore {
 public:
  // A keybinding's schema has its path appended after a colon, so each path gets entries of its
  // own in the one map. `failReads` affects reads only; set() and reset() go on working.
  Expected<std::string> get(const std::string& schema, const std::string& key) override {
    if (failReads) return makeError("no settings", EIO);
    auto it = values.find(schema + " " + key);
    if (it != values.end()) return it->second;
    return std::string(key == kCustomKeybindingsKey ? "@as []" : "''");
  }
  // Overwrites without checking the text, so a test sees exactly what it was handed. `writes`
  // counts these calls and not resets.
  Expected<void> set(const std::string& schema, const std::string& key, const std::string& value) override {
    ++writes;
    values[schema + " " + key] = value;
    return {};
  }
  // Erasing makes the key read as its default again, and lets `values.size()` show whether
  // anything was left behind.
  Expected<void> reset(const std::string& schema, const std::string& key) override {
    values.erase(schema + " " + key);
    return {};
  }
  // Dereferences the result unchecked, as of() does, so neither may be called while `failReads` is
  // set.
  std::string list() { return *get(kMediaKeysSchema, kCustomKeybindingsKey); }
  std::string of(const std::string& path, const std::string& key) {
    return *get(std::string(kCustomKeybindingSchema) + ":" + path, key);
  }
  std::map<std::string, std::string> values;
  bool failReads = false;
  int writes = 0;
};

constexpr std::uint32_t kKeyB = 0x0B;
constexpr std::uint32_t kKeyN = 0x2D;
// Option comes out as Alt and Command as Super in the accelerators expected below.
constexpr std::uint32_t kCtrlAltSuper = HotKeyControl | HotKeyOption | HotKeyCommand;
const HotKeyName kShowList{"show-list", "Show the list"};
const HotKeyName kNext{"next", "Next"};
// Plays a keybinding the user made; it has to survive whatever the tests register and remove.
const std::string kUserPath = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";

TEST(GnomeKeybindingsTest, OurKeybindingsJoinTheUsersAndLeaveWithoutTouchingThem) {
  auto settings = std::make_shared<MemorySettings>();
  settings->values[std::string(kMediaKeysSchema) + " " + kCustomKeybindingsKey] = "['" + kUserPath + "']";
  RecordingSystemLog log;
  {
    // The space in the program's path is deliberate: it makes the quoting of the command matter.
    // The inner scope ends the object's life before the last checks, which look at what its
    // destructor leaves.
    GnomeKeybindings keys(settings, "/opt/Glimmer pod/glimmerpod", &log);
    auto open = keys.registerNamedHotKey(kShowList, kKeyB, kCtrlAltSuper, [] {});
    auto next = keys.registerNamedHotKey(kNext, kKeyN, kCtrlAltSuper | HotKeyShift, [] {});
    ASSERT_TRUE(open) << open.error().message;
    ASSERT_TRUE(next) << next.error().message;
    const std::string ours = GnomeKeybindings::pathFor("show-list");
    // New paths go after the user's, in the order they were registered.
    EXPECT_EQ(settings->list(), "['" + kUserPath + "', '" + ours + "', '" + GnomeKeybindings::pathFor("next") + "']");
    EXPECT_EQ(settings->of(ours, "binding"), "'<Control><Alt><Super>b'");
    // Two layers of quoting: the shell's quotes keep the path with its space one word, and the
    // GVariant text escapes those quotes. Unescaped, the command is '/opt/Glimmer pod/glimmerpod'
    // --hotkey show-list.
    EXPECT_EQ(settings->of(ours, "command"), "'\\'/opt/Glimmer pod/glimmerpod\\' --hotkey show-list'");
    EXPECT_EQ(settings->of(ours, "name"), "'Show the list'");
    // The modifiers come in a fixed order: Shift was or-ed in last, yet stands before Super.
    EXPECT_EQ(settings->of(GnomeKeybindings::pathFor("next"), "binding"), "'<Control><Alt><Shift><Super>n'");

    // The same action twice is refused; an unknown key has no accelerator.
    EXPECT_FALSE(keys.registerNamedHotKey(kShowList, kKeyB, kCtrlAltSuper, [] {}));
    EXPECT_FALSE(keys.registerNamedHotKey({"odd", "Odd"}, 0xFFFF, kCtrlAltSuper, [] {}));
    // The action's name becomes part of a settings path, so one with path characters in it is
    // refused.
    EXPECT_FALSE(keys.registerNamedHotKey({"../x", "Path"}, kKeyB, kCtrlAltSuper, [] {}));

    keys.unregisterHotKey(*open);
    // Also shows that the three refused registrations added nothing to the list.
    EXPECT_EQ(settings->list(), "['" + kUserPath + "', '" + GnomeKeybindings::pathFor("next") + "']");
    EXPECT_EQ(settings->of(ours, "binding"), "''");
  }
  // Going away takes the rest with it.
  EXPECT_EQ(settings->list(), "['" + kUserPath + "']");
  // Only the user's list remains: the name, command and binding of both actions were reset, not
  // merely unlisted.
  EXPECT_EQ(settings->values.size(), 1u);
}

TEST(GnomeKeybindingsTest, AStaleKeybindingOfOursIsReplacedNotDoubled) {
  auto settings = std::make_shared<MemorySettings>();
  const std::string ours = GnomeKeybindings::pathFor("next");
  // Our own path is already listed, as after a run that ended without cleaning up, but it has no
  // binding yet.
  settings->values[std::string(kMediaKeysSchema) + " " + kCustomKeybindingsKey] = "['" + ours + "']";
  GnomeKeybindings keys(settings, "/usr/bin/glimmerpod", nullptr);
  ASSERT_TRUE(keys.registerNamedHotKey(kNext, kKeyN, HotKeyControl, [] {}));
  // Registering finds the path in the list and keeps a single entry, while the binding is still
  // written.
  EXPECT_EQ(settings->list(), "['" + ours + "']");
  EXPECT_EQ(settings->of(ours, "binding"), "'<Control>n'");
}

TEST(GnomeKeybindingsTest, AListThatCannotBeReadBackIsNeverWritten) {
  // In turn: an escape the parser does not take, plain text, a missing bracket, numbers in place
  // of strings, and text after the closing bracket. Rewriting any of these could lose entries of
  // the user's.
  const char* lists[] = {"['/a/\\n/']", "not a list", "['/a/'", "[1, 2]", "['/a/'] trailing"};
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    auto settings = std::make_shared<MemorySettings>();
    settings->values[std::string(kMediaKeysSchema) + " " + kCustomKeybindingsKey] = list;
    GnomeKeybindings keys(settings, "/usr/bin/glimmerpod", nullptr);
    EXPECT_FALSE(keys.registerNamedHotKey(kNext, kKeyN, HotKeyControl, [] {}));
    // Compared as text, so even a rewrite with the same meaning would fail here.
    EXPECT_EQ(settings->list(), list);
    EXPECT_EQ(settings->values.size(), 1u);  // our half-made keybinding is gone again
  }
  auto unreadable = std::make_shared<MemorySettings>();
  // A read that fails outright must refuse the registration too, and not pass for an empty list.
  unreadable->failReads = true;
  GnomeKeybindings keys(unreadable, "/usr/bin/glimmerpod", nullptr);
  EXPECT_FALSE(keys.registerNamedHotKey(kNext, kKeyN, HotKeyControl, [] {}));
}

TEST(GnomeKeybindingsTest, StringListsRoundTrip) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"@as []", {}},
      {"[]", {}},
      {"['/a/']", {"/a/"}},
      {"['/a/', \"/b/\"]", {"/a/", "/b/"}},
      {"['it\\'s', 'back\\\\slash']", {"it's", "back\\slash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseGVariantStringList(c.text);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(*parsed, c.items);
    // Items are compared after writing and parsing again, not the text, since one list has several
    // spellings: "[]" and "@as []" are both empty, and either kind of quote may enclose a string.
    EXPECT_EQ(*parseGVariantStringList(gvariantStringList(*parsed)), c.items);
  }
}

TEST(GnomeKeybindingsTest, KeysAreNamedAsTheDesktopsNameThem) {
  struct Case {
    std::uint32_t key;
    std::uint32_t modifiers;
    const char* gnome;
    int qt;
  };
  // Qt's value is a key code or-ed with modifier bits, and its letters are upper case where
  // GNOME's are lower. The first row gives 0x1C000000 | 0x42 = 0x1C000042. Function keys count up
  // from F1 at 0x01000030, so F20 is 19 further, 0x01000043. The keypad's 0 differs from the digit
  // row's only by the bit 0x20000000.
  const Case cases[] = {
      {kKeyB, kCtrlAltSuper, "<Control><Alt><Super>b", 0x04000000 | 0x08000000 | 0x10000000 | 'B'},
      {49, HotKeyShift, "<Shift>space", 0x02000000 | ' '},
      {0x7A, 0, "F1", 0x01000030},
      {0x5A, HotKeyControl, "<Control>F20", 0x04000000 | 0x01000043},
      {0x1D, HotKeyOption, "<Alt>0", 0x08000000 | '0'},
      {0x52, 0, "KP_0", 0x20000000 | '0'},
      {126, HotKeyCommand, "<Super>Up", 0x10000000 | 0x01000013},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gnome);
    // Comparing optionals makes a key without a name fail the check instead of being dereferenced.
    EXPECT_EQ(gnomeAccelerator(c.key, c.modifiers), std::optional<std::string>(c.gnome));
    EXPECT_EQ(qtKeyCombination(c.key, c.modifiers), std::optional<int>(c.qt));
  }
  EXPECT_FALSE(gnomeAccelerator(0x37, 0));  // the Super key itself
  EXPECT_FALSE(qtKeyCombination(0xFFFF, 0));
}

// The real program with a settings file of the test's own.
TEST(GnomeKeybindingsTest, TheGsettingsProgramKeepsWhatWeWrite) {
  // Listing the schema's keys fails when the schema is missing, so this one probe covers both the
  // program and GNOME's settings.
  auto probe = gp::run({"gsettings", "list-keys", kMediaKeysSchema}, nullptr, 5);
  if (!probe || probe->exitCode != 0) GTEST_SKIP() << "gsettings or GNOME's media-keys schema is not installed";
  gp::test::TempDir dir;
  // The keyfile backend keeps settings in a file under XDG_CONFIG_HOME, here the temporary folder,
  // so the settings of whoever runs the test are neither read nor changed.
  const std::vector<std::string> env = {"GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + dir.path(), "HOME=" + dir.path(),
                                        "PATH=/usr/bin:/bin"};
  auto settings = std::make_shared<GSettingsCommand>(env);
  ASSERT_TRUE(settings->set(kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList({kUserPath})));
  {
    GnomeKeybindings keys(settings, "/usr/bin/glimmerpod", nullptr);
    ASSERT_TRUE(keys.registerNamedHotKey(kShowList, kKeyB, kCtrlAltSuper, [] {}));
    auto list = settings->get(kMediaKeysSchema, kCustomKeybindingsKey);
    ASSERT_TRUE(list);
    // Parsed before comparing, because the program prints the list in its own spelling.
    EXPECT_EQ(*parseGVariantStringList(*list),
              (std::vector<std::string>{kUserPath, GnomeKeybindings::pathFor("show-list")}));
    auto command = settings->get(std::string(kCustomKeybindingSchema) + ":" + GnomeKeybindings::pathFor("show-list"),
                                 "command");
    ASSERT_TRUE(command);
    // The same two layers as in the in-memory test, but GLib prints a string that contains single
    // quotes inside double quotes, so nothing is escaped.
    EXPECT_EQ(*command, "\"'/usr/bin/glimmerpod' --hotkey show-list\"");
  }
  // The destructor has run by now, and its removal must have reached the settings file through the
  // real program.
  EXPECT_EQ(*parseGVariantStringList(*settings->get(kMediaKeysSchema, kCustomKeybindingsKey)),
            (std::vector<std::string>{kUserPath}));
}

}  // namespace
}  // namespace gp::wayland
