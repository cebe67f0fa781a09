// Changing the hot keys: a press through the desktop reaches the action of
// its new combination; clearing stores the cleared marker; a combination
// held elsewhere is reported, and the old one is kept, stored and registered.
#include "tests/attention/HotKeyFixture.h"

#include "app/attention/HotKeyRefusal.h"
#include "platform/system/HotKeys.h"
#include "platform/system/KeyNames.h"

namespace gp {
namespace {

// Rebinds the two global hot keys on a staged desktop and presses combinations to see which action
// runs. rebind returns the combination the action has afterwards: the new one, none after
// clearing, or the old one after a refusal. An accepted change is stored, registered and told to
// observers, and frees the old combination. A refused rebind shows an alert, while a refusal at
// launch is only logged. One test builds the alert's text alone, without rebinding anything.
const HotKeyCombo kOpen{11, test::kDefaultHotKeyBits};  // Ctrl+Alt+Super+B
const HotKeyCombo kNext{45, test::kDefaultHotKeyBits};  // Ctrl+Alt+Super+N
const HotKeyCombo kShiftCmdSpace{49, HotKeyShift | HotKeyCommand};

TEST(GlobalHotKeysTest, APressReachesTheActionOfItsNewCombination) {
  test::HotKeyStage s;
  s.launch();
  EXPECT_TRUE(s.pressHotKey(kOpen));
  EXPECT_TRUE(s.pressHotKey(kNext));
  EXPECT_EQ(s.opened, 1);
  EXPECT_EQ(s.visited, 1);

  // Declared before the subscription, whose callback writes into it, so that it is destroyed after
  // it.
  std::vector<std::pair<HotKeyAction, std::optional<HotKeyCombo>>> heard;
  Subscription watching = s.hotKeys.observe(
      [&](HotKeyAction action, const std::optional<HotKeyCombo>& combo) { heard.emplace_back(action, combo); });
  EXPECT_EQ(s.hotKeys.rebind(HotKeyAction::open, kShiftCmdSpace), kShiftCmdSpace);
  EXPECT_TRUE(s.pressHotKey(kShiftCmdSpace));
  // The press returns false when no action has the combination, and neither counter moves.
  EXPECT_FALSE(s.pressHotKey(kOpen)) << "the old combination is released";
  EXPECT_EQ(s.opened, 2);
  EXPECT_EQ(s.visited, 1);
  EXPECT_EQ(s.stored(HotKeyAction::open), kShiftCmdSpace);

  // The released combination is free for the other action.
  EXPECT_EQ(s.hotKeys.rebind(HotKeyAction::nextAttention, kOpen), kOpen);
  // The same keys that opened the list earlier now raise visited, so the press follows the present
  // binding.
  EXPECT_TRUE(s.pressHotKey(kOpen));
  EXPECT_EQ(s.visited, 2);

  // Cleared: the marker is stored and nothing is registered.
  EXPECT_EQ(s.hotKeys.rebind(HotKeyAction::nextAttention, std::nullopt), std::nullopt);
  // The marker is -1 because key code 0 is a real key, A in the US layout.
  EXPECT_EQ(s.defaults.getInt(keyCodeDefaultsKey(HotKeyAction::nextAttention)), -1);
  EXPECT_EQ(s.defaults.getInt(modifiersDefaultsKey(HotKeyAction::nextAttention)), 0);
  EXPECT_FALSE(s.hotKeys.isActive(HotKeyAction::nextAttention));
  EXPECT_FALSE(s.pressHotKey(kOpen));
  EXPECT_TRUE(s.alerts.shown.empty());

  using Heard = std::vector<std::pair<HotKeyAction, std::optional<HotKeyCombo>>>;
  // One entry for each of the three rebinds, in order; clearing is told as an empty combination.
  EXPECT_EQ(heard, (Heard{{HotKeyAction::open, kShiftCmdSpace},
                          {HotKeyAction::nextAttention, kOpen},
                          {HotKeyAction::nextAttention, std::nullopt}}));
}

TEST(GlobalHotKeysTest, ACombinationHeldByAnotherProcessIsReportedAndTheOldOneKept) {
  test::HotKeyStage s;
  const HotKeyCombo taken{40, test::kDefaultHotKeyBits};  // Ctrl+Alt+Super+K
  s.desktop->setTakenHotKeys({{taken.keyCode, taken.modifiers}});
  // Gives the action something other than its default, so the test can tell that the stored
  // combination is kept and not Ctrl+Alt+Super+N put back.
  s.hotKeys.rebind(HotKeyAction::nextAttention, kShiftCmdSpace);  // stored before launch
  s.launch();

  std::vector<std::optional<HotKeyCombo>> heard;
  Subscription watching = s.hotKeys.observe(
      [&](HotKeyAction, const std::optional<HotKeyCombo>& combo) { heard.push_back(combo); });
  EXPECT_EQ(s.hotKeys.rebind(HotKeyAction::nextAttention, taken), kShiftCmdSpace);

  ASSERT_EQ(s.alerts.shown.size(), 1u);
  const AlertContent& alert = s.alerts.shown.front();
  EXPECT_EQ(alert.message, "Ctrl+Alt+Super+K is already in use");
  EXPECT_EQ(alert.informative,
            "Another application has taken this shortcut. “Jump to next needing attention” keeps Shift+Super+Space.");
  EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
  // Observers are called after a refusal too, with the combination that stays and not the one that
  // was tried.
  EXPECT_EQ(heard, std::vector<std::optional<HotKeyCombo>>{kShiftCmdSpace});
  EXPECT_TRUE(s.log.contains("GP hotkey: Ctrl+Alt+Super+K for nextAttention is held elsewhere; keeping Shift+Super+Space"));

  EXPECT_EQ(s.stored(HotKeyAction::nextAttention), kShiftCmdSpace);
  EXPECT_TRUE(s.pressHotKey(kShiftCmdSpace));
  EXPECT_EQ(s.visited, 1);
  EXPECT_FALSE(s.pressHotKey(taken));
}

TEST(GlobalHotKeysTest, TheRefusalSaysWhatHoldsTheKeyAndWhatIsKept) {
  struct Case {
    const char* name;
    // The fields run: the action being changed, the refused combination, the one it keeps, and the
    // other action that holds the refused one. An empty last field makes the text speak of another
    // application. If the kept combination equals the refused one, the sentence about keeping it
    // is dropped.
    HotKeyRefusal refusal;
    std::vector<std::string> preferred;
    std::string message, informative;
  };
  const HotKeyCombo k{40, test::kDefaultHotKeyBits};
  const std::vector<Case> cases = {
      {"the other action holds it",
       {HotKeyAction::open, kNext, kOpen, HotKeyAction::nextAttention},
       {"en"},
       "Ctrl+Alt+Super+N is already in use",
       "“Jump to next needing attention” already uses this shortcut. “Show session list” keeps Ctrl+Alt+Super+B."},
      {"nothing to keep",
       {HotKeyAction::open, k, std::nullopt, std::nullopt},
       {"en"},
       "Ctrl+Alt+Super+K is already in use",
       "Another application has taken this shortcut. “Show session list” stays without a shortcut."},
      {"the kept one is the refused one", {HotKeyAction::open, k, k, std::nullopt}, {"en"},
       "Ctrl+Alt+Super+K is already in use", "Another application has taken this shortcut."},
      {"in Chinese",
       {HotKeyAction::nextAttention, k, kNext, std::nullopt},
       {"zh-Hans"},
       "快捷键 Ctrl+Alt+Super+K 已被占用",
       "另一个应用已经占用了这个快捷键。“跳到下一个待确认”仍使用 Ctrl+Alt+Super+N。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HotKeyStage s;
    // The language has to be set before the alert is built, as its text is fixed from then on.
    s.preferred = c.preferred;
    const AlertContent alert = refusalAlert(c.refusal, s.settings, usLayoutKeyNames());
    EXPECT_EQ(alert.style, AlertContent::Style::warning);
    EXPECT_EQ(alert.message, c.message);
    EXPECT_EQ(alert.informative, c.informative);
  }
}

TEST(GlobalHotKeysTest, ACombinationRefusedAtLaunchIsLoggedOnly) {
  test::HotKeyStage s;
  s.desktop->setTakenHotKeys({{kOpen.keyCode, kOpen.modifiers}});
  s.launch();
  // Has to follow launch, since the refusals arise there.
  s.hotKeys.logLaunchRefusals();
  // The line shows the modifiers in decimal: Ctrl 0x1000, Alt 0x800 and Super 0x100 add up to
  // 0x1900, which is 4096 + 2048 + 256 = 6400.
  EXPECT_EQ(s.log.linesIn("GP hotkey:"),
            std::vector<std::string>{"GP hotkey: Ctrl+Alt+Super+B for open is refused: key code 11 with modifiers 6400 "
                                     "is held by another application; the action has no hot key"});
  EXPECT_FALSE(s.hotKeys.isActive(HotKeyAction::open));
  // The actions are registered independently, so one refusal does not cost the other its hot key.
  EXPECT_TRUE(s.hotKeys.isActive(HotKeyAction::nextAttention));
  EXPECT_TRUE(s.alerts.shown.empty());
  EXPECT_EQ(s.stored(HotKeyAction::open), kOpen) << "the stored combination stays";
}

}  // namespace
}  // namespace gp
