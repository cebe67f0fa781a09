// A key pressed while a recorder waits, through to what is stored and
// registered: the combination, a refusal (no modifier, or held by another
// application or by the other action), a cancel, or a cleared hot key.
#include "tests/attention/HotKeyFixture.h"

#include "platform/system/HotKeys.h"

namespace gp {
namespace {

constexpr Modifiers kRecordedChord = modifier::kControl | modifier::kOption | modifier::kCommand;
const HotKeyCombo kOldNext{45, test::kDefaultHotKeyBits};  // nextAttention's default, Ctrl+Alt+Super+N

TEST(RecordedKeysTest, EachKeyGivesABindingOrARefusal) {
  struct Case {
    const char* name;
    std::uint16_t keyCode;
    Modifiers modifiers;
    std::vector<sim::HotKeyCombination> takenElsewhere;
    std::optional<HotKeyCombo> stored;  // what the action has afterwards
    bool storesAnything;                // false: the defaults stay untouched
    std::string title;
    bool stillRecording;
    int beeps, alerts;
  };
  const std::vector<Case> cases = {
      {"control, option and command", 40, kRecordedChord, {}, HotKeyCombo{40, test::kDefaultHotKeyBits}, true, "Ctrl+Alt+Super+K", false, 0, 0},
      {"shift alone counts", 40, modifier::kShift, {}, HotKeyCombo{40, HotKeyShift}, true, "Shift+K", false, 0, 0},
      {"shift and command on space", 49, modifier::kShift | modifier::kCommand, {},
       HotKeyCombo{49, HotKeyShift | HotKeyCommand}, true, "Shift+Super+Space", false, 0, 0},
      {"caps lock and fn are not modifiers", 40, modifier::kCapsLock | modifier::kFunction | modifier::kCommand, {},
       HotKeyCombo{40, HotKeyCommand}, true, "Super+K", false, 0, 0},
      {"a key without a name", 105, modifier::kControl, {}, HotKeyCombo{105, HotKeyControl}, true, "Ctrl+Key105",
       false, 0, 0},
      {"no modifier is refused", 40, 0, {}, kOldNext, false, "Needs a modifier", true, 1, 0},
      {"caps lock alone is refused", 40, modifier::kCapsLock, {}, kOldNext, false, "Needs a modifier", true, 1, 0},
      {"escape cancels whatever is held", 53, modifier::kCommand, {}, kOldNext, false, "Ctrl+Alt+Super+N", false, 0, 0},
      {"delete clears whatever is held", 51, modifier::kCommand, {}, std::nullopt, true, "Not set", false, 0, 0},
      {"forward delete clears", 117, 0, {}, std::nullopt, true, "Not set", false, 0, 0},
      {"held by another application", 40, kRecordedChord, {{40, test::kDefaultHotKeyBits}}, kOldNext, false, "Ctrl+Alt+Super+N", false, 0, 1},
      {"held by the other action", 11, kRecordedChord, {}, kOldNext, false, "Ctrl+Alt+Super+N", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HotKeyStage s;
    s.desktop->setTakenHotKeys(c.takenElsewhere);
    s.recordFor(HotKeyAction::nextAttention);
    ASSERT_TRUE(s.recorder->isRecording());
    s.type(c.keyCode, c.modifiers);

    EXPECT_EQ(s.stored(HotKeyAction::nextAttention), c.stored);
    EXPECT_EQ(s.defaults.has(keyCodeDefaultsKey(HotKeyAction::nextAttention)), c.storesAnything);
    EXPECT_EQ(s.title(), c.title);
    EXPECT_EQ(s.recorder->isRecording(), c.stillRecording);
    EXPECT_EQ(s.beeps, c.beeps);
    EXPECT_EQ(s.alerts.shown.size(), static_cast<std::size_t>(c.alerts));
    // A recorder still waiting holds the app's hot keys back; once it is
    // cancelled they are as stored.
    EXPECT_EQ(s.hotKeys.isSuspended(), c.stillRecording);
    if (c.stillRecording) {
      EXPECT_FALSE(s.keyCenter.isRegistered(HotKeyAction::open));
      s.type(53);  // Escape
      EXPECT_EQ(s.stored(HotKeyAction::nextAttention), c.stored);
    }
    // What is stored is what the system has: its press visits, and the old
    // combination no longer does unless it was kept.
    EXPECT_EQ(s.keyCenter.isRegistered(HotKeyAction::nextAttention), c.stored.has_value());
    if (c.stored) {
      EXPECT_TRUE(s.pressHotKey(*c.stored));
    }
    if (c.stored != kOldNext) {
      EXPECT_FALSE(s.pressHotKey(kOldNext));
    }
    EXPECT_EQ(s.opened, 0);
    // The other action keeps its hot key.
    EXPECT_TRUE(s.keyCenter.isRegistered(HotKeyAction::open));
  }
}

}  // namespace
}  // namespace gp
