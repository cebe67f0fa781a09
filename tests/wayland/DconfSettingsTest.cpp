// GNOME's settings written straight to dconf: a private session bus with a
// dconf service of the test's own, whose database `gsettings` (on the dconf
// backend) then reads back. A set of changes lands whole, the values keep
// every character, and our keybindings come and go with one write each,
// the way out (under load) included, leaving the user's list as it was.
#include "platform/wayland/gnome/DconfSettings.h"

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/wayland/gnome/GnomeKeybindings.h"
#include "tests/support/PollUntil.h"
#include "tests/wayland/CompositorProcesses.h"
#include "tests/wayland/WaylandBusFixture.h"

namespace gp::wayland::test {
namespace {

// Stands for a keybinding of the user's own, which has to survive whatever the tests add and
// remove.
const std::string kUserPath = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";

// Counts what reaches the store: the reads and the writes.
class CountingStore final : public GSettingsStore {
 public:
  explicit CountingStore(std::shared_ptr<GSettingsStore> inner) : inner_(std::move(inner)) {}
  Expected<std::string> get(const std::string& schema, const std::string& key) override {
    // Counted before forwarding, so a call that fails counts too.
    ++reads;
    return inner_->get(schema, key);
  }
  Expected<void> set(const std::string& schema, const std::string& key, const std::string& value) override {
    ++writes;
    return inner_->set(schema, key, value);
  }
  Expected<void> reset(const std::string& schema, const std::string& key) override {
    ++writes;
    return inner_->reset(schema, key);
  }
  Expected<void> apply(const std::vector<SettingChange>& changes) override {
    // A whole set counts as one write however many changes it carries; the one-write expectations
    // rest on this.
    ++writes;
    return inner_->apply(changes);
  }
  int reads = 0;
  int writes = 0;

 private:
  std::shared_ptr<GSettingsStore> inner_;
};

class DconfSettingsTest : public WaylandBusFixture {
 protected:
  void SetUp() override {
    if (programPath("gsettings").empty()) GTEST_SKIP() << "gsettings is not installed";
    const std::string service = "/usr/libexec/dconf-service";
    if (!files::exists(service)) GTEST_SKIP() << "dconf-service is not installed";
    WaylandBusFixture::SetUp();
    // A skip or fatal failure in the base leaves just the base's SetUp, so it has to be asked
    // about before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(files::makePrivateDir(dir.file("runtime")));
    // Runtime, configuration and home folders all lie in the test's temporary folder, so the
    // database is not the one of the user running the tests. The service and gsettings share this
    // environment and so meet on the same bus and files.
    env_ = {"DBUS_SESSION_BUS_ADDRESS=" + address(), "XDG_RUNTIME_DIR=" + dir.file("runtime"),
            "XDG_CONFIG_HOME=" + dir.file("config"), "HOME=" + dir.path(), "GSETTINGS_BACKEND=dconf",
            "PATH=" + childPath(), "LANG=C.UTF-8"};
    // gsettings exits with an error for a schema it does not know, which makes this a check for
    // the schema itself.
    auto probe = gp::run({"gsettings", "list-keys", kMediaKeysSchema}, &env_, 10);
    if (!probe || probe->exitCode != 0) GTEST_SKIP() << "GNOME's media-keys schema is not installed";
    ASSERT_GT(children_.launch({service}, env_), 0);
    // A started process has not yet claimed its bus name; writes wait until it has.
    ASSERT_TRUE(pumpUntil([&] { return appBus->nameHasOwner(kDconfService); }, 10)) << "dconf-service never came";
    // Reading goes through the gsettings program and writing through DconfSettings, so what a test
    // reads back is what another dconf client sees, not what the writer believes it wrote.
    reader = std::make_shared<GSettingsCommand>(env_);
    // The map gives the dconf path of a schema that has a fixed one. The custom keybinding schema
    // is used at many paths, so its path travels in the schema name after a colon.
    store = std::make_shared<DconfSettings>(appBus, reader,
                                            std::map<std::string, std::string>{{kMediaKeysSchema, kMediaKeysPath}});
  }
  // Non-fatal expectations, because a fatal one cannot be used in a function that returns a value.
  // A failed read is recorded and gives an empty list, so a caller expecting an empty list still
  // fails.
  std::vector<std::string> list() {
    auto text = reader->get(kMediaKeysSchema, kCustomKeybindingsKey);
    EXPECT_TRUE(text);
    auto parsed = text ? parseGVariantStringList(*text) : Expected<std::vector<std::string>>(text.error());
    EXPECT_TRUE(parsed) << (text ? *text : text.error().message);
    return parsed ? *parsed : std::vector<std::string>{};
  }
  // Gives the value as GVariant text, quotes included: an empty string reads as two single quotes,
  // which "(unreadable)" cannot be mistaken for.
  std::string keyOf(const std::string& path, const std::string& key) {
    auto text = reader->get(std::string(kCustomKeybindingSchema) + ":" + path, key);
    return text ? *text : "(unreadable)";
  }

  std::vector<std::string> env_;
  // Destroyed before the base fixture's members, so the service is killed while the bus and the
  // temporary folder still exist.
  ProcessGroups children_;
  std::shared_ptr<GSettingsCommand> reader;
  std::shared_ptr<DconfSettings> store;
};

TEST_F(DconfSettingsTest, ASetOfChangesLandsWholeWithEveryCharacter) {
  const std::string path = GnomeKeybindings::pathFor("probe");
  const std::string schema = std::string(kCustomKeybindingSchema) + ":" + path;
  // Long enough for two-byte offsets in the list, with quotes, a backslash,
  // spaces and text beyond ASCII.
  std::vector<std::string> paths = {kUserPath};
  // Cutting the 8 characters of "custom0/" leaves the common folder, to which custom1/ to
  // custom12/ are added. With the user's entry that makes 13 paths of at least 73 characters, over
  // 900 bytes and well past the 255 a one-byte offset reaches.
  for (int i = 0; i < 12; ++i) paths.push_back(kUserPath.substr(0, kUserPath.size() - 8) + "custom" + std::to_string(i + 1) + "/");
  paths.push_back(path);
  const struct {
    const char* key;
    std::string text;
  } values[] = {{"name", "Zeig's \"mir\" \\ — 列表"}, {"command", "'/opt/Glimmer pod/glimmerpod' --hotkey probe"},
                {"binding", "<Control><Alt><Super>b"}};
  std::vector<SettingChange> changes = {{kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList(paths)}};
  for (const auto& v : values) changes.push_back({schema, v.key, gvariantString(v.text)});
  ASSERT_TRUE(store->apply(changes));
  EXPECT_EQ(list(), paths);
  for (const auto& v : values) {
    SCOPED_TRACE(v.key);
    // Compared after parsing, since gsettings chooses its own quoting and escapes when it prints a
    // string.
    auto read = parseGVariantString(keyOf(path, v.key));
    ASSERT_TRUE(read) << keyOf(path, v.key);
    EXPECT_EQ(*read, v.text);
  }

  // Resets and the emptied list, again as one write.
  ASSERT_TRUE(store->apply({{kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList({})},
                            {schema, "name", std::nullopt},
                            {schema, "command", std::nullopt},
                            {schema, "binding", std::nullopt}}));
  EXPECT_TRUE(list().empty());
  // A reset key falls back to the schema's default, the empty string.
  EXPECT_EQ(keyOf(path, "command"), "''");

  // A value it cannot write, or a key outside a known path, writes nothing.
  EXPECT_FALSE(store->apply({{kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList({kUserPath})},
                             {schema, "name", "42"}}));
  EXPECT_FALSE(store->apply({{kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList({kUserPath})},
                             {"org.example.unknown", "key", "'x'"}}));
  // The list change in both refused sets was valid by itself, so the list still being empty shows
  // that no part of a refused set was written.
  EXPECT_TRUE(list().empty());
}

TEST_F(DconfSettingsTest, OurKeybindingsComeAndGoInOneWriteEachAndTheWayOutLeavesNone) {
  // Written through the store directly, before the counting wrapper exists, so it is not among the
  // writes counted below.
  ASSERT_TRUE(store->set(kMediaKeysSchema, kCustomKeybindingsKey, gvariantStringList({kUserPath})));
  auto counting = std::make_shared<CountingStore>(store);
  {
    GnomeKeybindings keys(counting, "/usr/bin/glimmerpod", &log);
    ASSERT_TRUE(keys.registerNamedHotKey({"show-list", "Show the list"}, 0x0B,
                                         HotKeyControl | HotKeyOption | HotKeyCommand, [] {}));
    ASSERT_TRUE(keys.registerNamedHotKey({"next", "Next"}, 0x2D, HotKeyControl | HotKeyOption | HotKeyCommand,
                                         [] {}));
    EXPECT_EQ(counting->writes, 2) << "one write per keybinding, its keys and the list together";
    // The user's entry keeps its place at the front, and ours follow in the order they were
    // registered.
    EXPECT_EQ(list(), (std::vector<std::string>{kUserPath, GnomeKeybindings::pathFor("show-list"),
                                                GnomeKeybindings::pathFor("next")}));
    // The program path is in single quotes for the shell, so gsettings prints the string in double
    // quotes, which are part of the expected text.
    EXPECT_EQ(keyOf(GnomeKeybindings::pathFor("next"), "command"), "\"'/usr/bin/glimmerpod' --hotkey next\"");
    counting->reads = counting->writes = 0;
    // The way out, as the program's hot-key centre takes both, on a machine
    // kept busy meanwhile.
    {
      ProcessGroups load;
      // Four endless shell loops compete for the processor until the group's owner goes at the end
      // of this block, before the counts are checked.
      for (int i = 0; i < 4; ++i) ASSERT_GT(load.launch({"sh", "-c", "while :; do :; done"}, env_), 0);
      // Both ids go in one call, which is what lets a single read and a single write serve the two
      // keybindings.
      keys.unregisterHotKeys({1, 2});
    }
    EXPECT_EQ(counting->reads, 1);
    EXPECT_EQ(counting->writes, 1);
  }
  // Read once the keybindings object is gone, so its destruction is covered as well as the
  // explicit call.
  EXPECT_EQ(list(), std::vector<std::string>{kUserPath});
  for (const char* word : {"show-list", "next"}) {
    // Taking a path off the list would not clear the keys stored under it; empty values show that
    // they were reset too.
    for (const char* key : {"name", "command", "binding"}) EXPECT_EQ(keyOf(GnomeKeybindings::pathFor(word), key), "''");
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace gp::wayland::test
