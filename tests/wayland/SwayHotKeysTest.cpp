// Hot keys as sway bindings: what is bound and unbound, which combinations
// are refused as taken, which presses reach which registration, and a
// binding left by an earlier run.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "platform/foundation/Json.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/wayland/sway/SwayHotKeys.h"
#include "platform/wayland/sway/SwayKeyboardLayout.h"
#include "platform/wayland/sway/SwayKeyNames.h"
#include "tests/wayland/ScriptedSway.h"

namespace gp {
namespace {

constexpr pid_t kPid = 4242;

nlohmann::json pressOf(const std::string& command, std::vector<std::string> mods = {}, std::string symbol = "g") {
  return {{"change", "run"},
          {"binding", {{"command", command}, {"event_state_mask", mods}, {"symbol", symbol}, {"input_type", "keyboard"}}}};
}

class SwayHotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sway->replies[sway::Message::GetConfig] = nlohmann::json{{"config",
                                                              "set $mod Mod4\n"
                                                              "set $modifier Ctrl\n"
                                                              "bindsym $mod+Return exec foot\n"
                                                              "bindsym --to-code $modifier+Mod1+j focus left\n"
                                                              "bindsym $mod+Shift+q kill\n"}}
                                                  .dump();
  }
  std::unique_ptr<sway::SwayHotKeys> make(std::shared_ptr<const wayland::XkbLayoutKeys> layout = nullptr) {
    return std::make_unique<sway::SwayHotKeys>(loop, sway, sway::SwayHotKeys::Options{kPid, std::move(layout)});
  }
  ManualScheduler loop;
  std::shared_ptr<swaytest::ScriptedSway> sway = std::make_shared<swaytest::ScriptedSway>();
};

TEST_F(SwayHotKeysTest, BindsUnbindsAndReportsPresses) {
  auto keys = make();
  int toggles = 0, nexts = 0;
  auto toggle = keys->registerHotKey(0x05, HotKeyCommand | HotKeyControl, [&] { ++toggles; });
  auto next = keys->registerHotKey(0x12, HotKeyOption | HotKeyShift, [&] { ++nexts; });
  ASSERT_TRUE(toggle);
  ASSERT_TRUE(next);
  const std::string toggleCmd = "nop glimmerpod 4242:" + std::to_string(*toggle);
  EXPECT_EQ(sway->commands,
            (std::vector<std::string>{"bindsym --no-repeat Mod4+Ctrl+g " + toggleCmd,
                                      "bindsym --no-repeat Mod1+Shift+1 nop glimmerpod 4242:" + std::to_string(*next)}));

  keys->handleBinding(pressOf(toggleCmd, {"Mod4", "Ctrl"}));
  loop.runUntilIdle();
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(nexts, 0);
  // Other bindings, other events and other changes call nothing.
  keys->handleBinding(pressOf("exec foot"));
  keys->handleBinding(pressOf("nop glimmerpod 4242:99"));
  keys->handleBinding(pressOf("nop glimmerpod 4242:" + std::to_string(*toggle) + "x"));
  keys->handleBinding(nlohmann::json{{"change", "other"}, {"binding", {{"command", toggleCmd}}}});
  keys->handleBinding(nlohmann::json::array());
  loop.runUntilIdle();
  EXPECT_EQ(toggles, 1);

  // A press already posted when the registration ends is dropped.
  keys->handleBinding(pressOf(toggleCmd));
  keys->unregisterHotKey(*toggle);
  loop.runUntilIdle();
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(sway->commands.back(), "unbindsym --no-repeat Mod4+Ctrl+g");
  keys->unregisterHotKey(*toggle);  // unknown now: nothing sent
  EXPECT_EQ(sway->commands.size(), 3u);

  // Going away unbinds what is left.
  keys.reset();
  EXPECT_EQ(sway->commands.back(), "unbindsym --no-repeat Mod1+Shift+1");
}

TEST_F(SwayHotKeysTest, TakenCombinationsAreRefusedAsOnX11) {
  auto keys = make();
  auto first = keys->registerHotKey(0x05, HotKeyCommand, [] {});
  ASSERT_TRUE(first);
  struct Case {
    std::uint32_t key, modifiers;
    int code;
  } cases[] = {
      {0x05, HotKeyCommand, EBUSY},                          // ours already
      {0x26, HotKeyControl | HotKeyOption, EBUSY},           // the configuration's, through variables
      {0xFFFF, HotKeyCommand, EINVAL},                       // no key for the code
  };
  const size_t sent = sway->commands.size();
  for (const Case& c : cases) {
    auto refused = keys->registerHotKey(c.key, c.modifiers, [] {});
    ASSERT_FALSE(refused) << c.key;
    EXPECT_EQ(refused.error().code, c.code) << c.key;
  }
  EXPECT_EQ(sway->commands.size(), sent);
  // The message a taken one gets is the one the X11 grabs give.
  EXPECT_EQ(keys->registerHotKey(0x26, HotKeyControl | HotKeyOption, [] {}).error().message,
            "the combination is taken by another application");
  // sway refusing the binding is an error too, and nothing is kept of it.
  sway->refusals["Mod1+j"] = "Invalid bindsym command";
  auto refused = keys->registerHotKey(0x26, HotKeyOption, [] {});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("Invalid bindsym command"), std::string::npos);
  keys.reset();
  EXPECT_EQ(sway->commands.back(), "unbindsym --no-repeat Mod4+g");
}

TEST_F(SwayHotKeysTest, AStaleBindingOfAnEarlierRunIsUnboundWhenPressed) {
  auto keys = make();
  int presses = 0;
  auto id = keys->registerHotKey(0x05, HotKeyCommand, [&] { ++presses; });
  ASSERT_TRUE(id);
  // The same id under another pid: a run that ended without unbinding.
  keys->handleBinding(pressOf("nop glimmerpod 777:" + std::to_string(*id), {"Mod4", "Ctrl"}, "j"));
  loop.runUntilIdle();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(sway->commands.back(), "unbindsym --no-repeat Mod4+Ctrl+j");
}

TEST(SwayKeyNames, CombinationsInOneSpelling) {
  EXPECT_EQ(sway::combination(HotKeyShift | HotKeyCommand | HotKeyOption | HotKeyControl, "F5"),
            "Mod4+Ctrl+Mod1+Shift+F5");
  struct Case {
    const char* written;
    const char* normal;
  } cases[] = {
      {"Mod4+Ctrl+g", "mod4+ctrl+g"},      {"Control+Super+G", "mod4+ctrl+g"}, {"Shift+Alt+Return", "mod1+shift+return"},
      {"Mod1+Shift+return", "mod1+shift+return"}, {"x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(sway::normalizedCombination(c.written), c.normal) << c.written;
  EXPECT_EQ(sway::boundCombinations("set $m Mod4\nset $mod Ctrl\nbindsym $mod+a x\nbindsym $m+b y\n"
                                    "  bindsym --release --locked Alt+c z\nbindcode 38 w\nbindsymx $m+d\n"),
            (std::set<std::string>{"ctrl+a", "mod4+b", "mod1+c"}));
}

// Keys are bound by what the keyboard's layout types on them, as sway
// matches bindings: the key right of T is "z" on a German keyboard.
TEST_F(SwayHotKeysTest, BindsKeysByTheNamesOfTheKeyboardsLayout) {
  auto inputs = [](const char* layout) {
    return nlohmann::json::array({{{"identifier", "1:1:Pointer"}, {"type", "pointer"}},
                                  {{"identifier", "1:1:Keys"},
                                   {"type", "keyboard"},
                                   {"xkb_layout_names", {"English (US)", layout}},
                                   {"xkb_active_layout_index", 1},
                                   {"xkb_active_layout_name", layout}}})
        .dump();
  };
  struct Case {
    const char* layout;  // as sway names the active one; null: no keyboard
    std::uint32_t keyCode, modifiers;
    const char* bound;
  } cases[] = {
      {"German", 0x10, HotKeyCommand, "Mod4+z"},                     // the key right of T
      {"German", 0x29, HotKeyControl | HotKeyOption, "Ctrl+Mod1+odiaeresis"},  // right of L
      {"French", 0x0C, HotKeyCommand | HotKeyShift, "Mod4+Shift+a"},  // left of W
      {"French", 0x12, HotKeyControl, "Ctrl+ampersand"},             // the 1 key
      {"German", 0x60, HotKeyControl, "Ctrl+F5"},
      {"English (US)", 0x10, HotKeyCommand, "Mod4+y"},
      {"No Such Layout", 0x10, HotKeyCommand, "Mod4+y"},  // unknown to xkb: the US names
      {nullptr, 0x10, HotKeyCommand, "Mod4+y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout ? c.layout : "no keyboard");
    sway->replies[sway::Message::GetInputs] = c.layout ? inputs(c.layout) : "[]";
    auto keys = make(sway::currentLayoutKeys(*sway));
    sway->commands.clear();
    auto id = keys->registerHotKey(c.keyCode, c.modifiers, [] {});
    ASSERT_TRUE(id) << id.error().message;
    EXPECT_EQ(sway->commands.at(0), "bindsym --no-repeat " + std::string(c.bound) + " nop glimmerpod 4242:" +
                                        std::to_string(*id));
  }
}

TEST_F(SwayHotKeysTest, BindsKeysAnewWhenTheLayoutChanges) {
  auto keys = make();
  auto letter = keys->registerHotKey(0x10, HotKeyCommand, [] {});  // right of T
  auto function = keys->registerHotKey(0x60, HotKeyCommand, [] {});  // F5, the same everywhere
  ASSERT_TRUE(letter && function);
  sway->commands.clear();
  keys->setLayout(wayland::XkbLayoutKeys::create({"de", ""}));
  const std::string command = " nop glimmerpod 4242:" + std::to_string(*letter);
  EXPECT_EQ(sway->commands, (std::vector<std::string>{"unbindsym --no-repeat Mod4+y",
                                                      "bindsym --no-repeat Mod4+z" + command}));
  // Back to the US names; and going away unbinds what is bound now.
  sway->commands.clear();
  keys->setLayout(nullptr);
  EXPECT_EQ(sway->commands, (std::vector<std::string>{"unbindsym --no-repeat Mod4+z",
                                                      "bindsym --no-repeat Mod4+y" + command}));
  keys->setLayout(wayland::XkbLayoutKeys::create({"de", ""}));
  sway->commands.clear();
  keys.reset();
  EXPECT_EQ(sway->commands, (std::vector<std::string>{"unbindsym --no-repeat Mod4+z", "unbindsym --no-repeat Mod4+F5"}));
}

}  // namespace
}  // namespace gp
