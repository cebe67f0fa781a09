// While a recorder records, the app's own hot keys let go of the desktop, so
// the press of one reaches the recorder instead of its action; they come
// back however recording ends, and when it starts again after that.
#include "tests/attention/HotKeyFixture.h"

namespace gp {
namespace {

const HotKeyCombo kHeldOpen{11, test::kDefaultHotKeyBits};  // Ctrl+Alt+Super+B
const HotKeyCombo kHeldNext{45, test::kDefaultHotKeyBits};  // Ctrl+Alt+Super+N
constexpr Modifiers kHeldChord = modifier::kControl | modifier::kOption | modifier::kCommand;
constexpr std::uint16_t kHeldEscape = 53;

bool bothHeldKeysRegistered(const test::HotKeyStage& s) {
  return s.keyCenter.isRegistered(HotKeyAction::open) && s.keyCenter.isRegistered(HotKeyAction::nextAttention);
}

TEST(RecordingHoldsHotKeysTest, EveryWayRecordingEndsBringsTheHotKeysBack) {
  struct Ending {
    const char* name;
    std::function<void(test::HotKeyStage&)> end;
  };
  const std::vector<Ending> endings = {
      {"Escape", [](test::HotKeyStage& s) { s.type(kHeldEscape); }},
      {"a click on the recorder", [](test::HotKeyStage& s) { s.click(*s.recorder); }},
      {"a click elsewhere", [](test::HotKeyStage& s) { s.click(*s.other); }},
      {"cancelRecording", [](test::HotKeyStage& s) { s.recorder->cancelRecording(); }},
      {"the recorder's end",
       [](test::HotKeyStage& s) {
         s.binding.cancel();
         s.window.reset();
         s.recorder.reset();
       }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    test::HotKeyStage s;
    s.recordFor(HotKeyAction::nextAttention);
    EXPECT_TRUE(s.hotKeys.isSuspended());
    EXPECT_FALSE(s.keyCenter.isRegistered(HotKeyAction::open));
    EXPECT_FALSE(s.keyCenter.isRegistered(HotKeyAction::nextAttention));
    EXPECT_FALSE(s.pressHotKey(kHeldOpen));
    EXPECT_FALSE(s.pressHotKey(kHeldNext));

    ending.end(s);
    EXPECT_FALSE(s.hotKeys.isSuspended());
    EXPECT_TRUE(bothHeldKeysRegistered(s));
    EXPECT_TRUE(s.pressHotKey(kHeldOpen));
    EXPECT_TRUE(s.pressHotKey(kHeldNext));
    EXPECT_EQ(s.stored(HotKeyAction::nextAttention), kHeldNext);
    EXPECT_TRUE(s.alerts.shown.empty());
  }
}

TEST(RecordingHoldsHotKeysTest, TheAppsOwnCombinationIsRecordedAndStillWorksAfterwards) {
  test::HotKeyStage s;
  // Its own combination recorded again for the same action: taken by
  // nothing, since the app let go of it.
  s.recordFor(HotKeyAction::open);
  s.type(11, kHeldChord);
  EXPECT_FALSE(s.recorder->isRecording());
  EXPECT_EQ(s.stored(HotKeyAction::open), kHeldOpen);
  EXPECT_TRUE(s.alerts.shown.empty());
  EXPECT_EQ(s.opened, 0) << "the press opened the list while recording";
  EXPECT_TRUE(s.pressHotKey(kHeldOpen));
  EXPECT_EQ(s.opened, 1);

  // Recording starts a second time (click, click, click): one hold at a
  // time, and the other action's combination recorded for this one is
  // refused as held by the app, both keys coming back.
  s.click(*s.recorder);
  s.click(*s.recorder);
  EXPECT_FALSE(s.hotKeys.isSuspended());
  s.click(*s.recorder);
  EXPECT_TRUE(s.hotKeys.isSuspended());
  s.type(45, kHeldChord);
  EXPECT_FALSE(s.hotKeys.isSuspended());
  ASSERT_EQ(s.alerts.shown.size(), 1u);
  EXPECT_EQ(s.stored(HotKeyAction::open), kHeldOpen);
  EXPECT_TRUE(bothHeldKeysRegistered(s));
  EXPECT_EQ(s.visited, 0);
  EXPECT_TRUE(s.pressHotKey(kHeldOpen));
  EXPECT_TRUE(s.pressHotKey(kHeldNext));

  // A new combination: the hot key moves there once recording ends.
  s.click(*s.recorder);
  s.type(40, kHeldChord);  // K
  EXPECT_EQ(s.stored(HotKeyAction::open), (HotKeyCombo{40, test::kDefaultHotKeyBits}));
  EXPECT_TRUE(s.pressHotKey({40, test::kDefaultHotKeyBits}));
  EXPECT_FALSE(s.pressHotKey(kHeldOpen));
  EXPECT_EQ(s.opened, 3);
}

TEST(RecordingHoldsHotKeysTest, TwoHoldsKeepTheKeysAwayUntilTheLastGoesAndOneOutlivingTheKeysIsHarmless) {
  test::HotKeyStage s;
  s.launch();
  Subscription first = s.hotKeys.suspend();
  Subscription second = s.hotKeys.suspend();
  first.cancel();
  EXPECT_FALSE(s.pressHotKey(kHeldOpen));
  second.cancel();
  EXPECT_TRUE(s.pressHotKey(kHeldOpen));

  // A cleared hot key stays cleared; the other comes back.
  EXPECT_EQ(s.hotKeys.rebind(HotKeyAction::nextAttention, std::nullopt), std::nullopt);
  {
    Subscription held = s.hotKeys.suspend();
    EXPECT_FALSE(s.pressHotKey(kHeldOpen));
  }
  EXPECT_TRUE(s.pressHotKey(kHeldOpen));
  EXPECT_FALSE(s.keyCenter.isRegistered(HotKeyAction::nextAttention));

  auto keys = std::make_unique<GlobalHotKeys>(GlobalHotKeys::Parts{s.keyCenter, s.defaults, s.settings, s.alerts, s.log});
  Subscription late = keys->suspend();
  keys.reset();
  late.cancel();  // nothing left to resume, and nothing is registered again
  EXPECT_FALSE(s.keyCenter.isRegistered(HotKeyAction::open));
}

}  // namespace
}  // namespace gp
