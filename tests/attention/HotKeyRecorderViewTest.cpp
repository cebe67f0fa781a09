// The recorder as the user meets it: a click starts and ends recording, a
// click elsewhere ends it and still lands, the need-modifier hint, keys of
// other applications, modifier changes swallowed, the looks of its states.
#include "tests/attention/HotKeyFixture.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

// Plays whole recordings against a fresh HotKeyStage for each test or table case. A test gets the
// recorder recording with recordFor(), or with launch(), showRecorder() and a click where it must
// look at or change something first. It then sends clicks and keys and compares the title, the
// stored combination, the beeps and the number of event monitors. Combinations are read back from
// the same defaults the recorder's binding works on, so a match covers the way from key press to
// storage. Time passes only when a test advances the manual scheduler.
constexpr Modifiers kCtrlOptCmd = modifier::kControl | modifier::kOption | modifier::kCommand;

TEST(HotKeyRecorderViewTest, AClickStartsRecordingAndAnotherEndsIt) {
  test::HotKeyStage s;
  s.launch();
  s.showRecorder(HotKeyAction::open);
  EXPECT_EQ(s.title(), "Ctrl+Alt+Super+B");
  EXPECT_EQ(s.recorder->toolTip(), "Click, then press a key combo to bind; Esc to cancel, Backspace to clear");
  // The recorder watches events only while it records. Starting from zero makes the counts below
  // its own.
  EXPECT_EQ(s.app.monitors().localCount(), 0u);

  s.click(*s.recorder);
  EXPECT_TRUE(s.recorder->isRecording());
  EXPECT_EQ(s.title(), "Press shortcut…");
  EXPECT_EQ(s.app.monitors().localCount(), 1u);
  // The global monitor is for keys pressed while another application is active, the local one for
  // this application's own events.
  EXPECT_EQ(s.app.monitors().globalCount(), 1u);
  EXPECT_EQ(s.window->firstResponder(), nullptr) << "the window itself takes the keys";

  s.click(*s.recorder);
  EXPECT_FALSE(s.recorder->isRecording());
  EXPECT_EQ(s.title(), "Ctrl+Alt+Super+B");
  EXPECT_EQ(s.app.monitors().localCount(), 0u);
  EXPECT_EQ(s.app.monitors().globalCount(), 0u);
  EXPECT_EQ(s.stored(HotKeyAction::open), (HotKeyCombo{11, 0x1900}));
  // Nothing was written: the 11 and 0x1900 that load() returned are the default combination, so
  // ending by a click leaves the defaults untouched.
  EXPECT_FALSE(s.defaults.has(keyCodeDefaultsKey(HotKeyAction::open)));
}

// Unlike keys, the click that ends recording is passed on, so a single click both restores the
// title and runs the other button's action.
TEST(HotKeyRecorderViewTest, AClickElsewhereEndsRecordingAndStillLands) {
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  s.click(*s.other);
  EXPECT_FALSE(s.recorder->isRecording());
  EXPECT_EQ(s.otherClicks, 1);
  EXPECT_EQ(s.title(), "Ctrl+Alt+Super+B");
}

TEST(HotKeyRecorderViewTest, TheNeedModifierHintShowsForItsTimeThenAsksAgain) {
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  // 45 is N. Without a modifier it is refused with a beep, and recording goes on.
  s.type(45);
  EXPECT_EQ(s.beeps, 1);
  EXPECT_EQ(s.title(), "Needs a modifier");
  s.loop.advance(0.8);
  s.type(45);  // a second refusal shows the hint for its own full time
  EXPECT_EQ(s.beeps, 2);
  // The first hint began at 0 s, the second at 0.8 s. It is still up at 1.6 s and gone at 2.0 s,
  // so a hint lasts more than 0.8 s and at most 1.2 s. A timer left from the first refusal would
  // have fired by 1.2 s and taken the second hint down early.
  s.loop.advance(0.8);
  EXPECT_EQ(s.title(), "Needs a modifier");
  s.loop.advance(0.4);
  EXPECT_EQ(s.title(), "Press shortcut…");
  EXPECT_TRUE(s.recorder->isRecording());

  // The hint of a recording that ended does not come back.
  s.type(45);
  // 53 is Escape. It ends recording while the hint's timer is pending, and the 2 s that follow
  // outlast that timer.
  s.type(53);
  s.loop.advance(2);
  EXPECT_EQ(s.title(), "Ctrl+Alt+Super+B");
}

TEST(HotKeyRecorderViewTest, ModifierChangesAndKeysAreSwallowedWhileRecording) {
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  int seenAfter = 0;  // a monitor added later hears only what the recorder passes on
  // Hands every event on unchanged, so that counting does not alter what the window receives.
  Subscription later = s.app.monitors().addLocalMonitor(kAnyEventMask, [&](const Event& e) -> std::optional<Event> {
    if (e.type == EventType::FlagsChanged || e.type == EventType::KeyDown) ++seenAfter;
    return e;
  });
  s.window->sendEvent(Event::flagsChanged(modifier::kCommand));
  EXPECT_EQ(seenAfter, 0);
  EXPECT_TRUE(s.recorder->isRecording());
  // K with three modifiers completes the combination. The recorder keeps this key press to itself
  // and stops recording, so the same key pressed again gets through.
  s.type(40, kCtrlOptCmd);
  EXPECT_EQ(seenAfter, 0);
  s.type(40, kCtrlOptCmd);  // no longer recording: the key passes
  EXPECT_EQ(seenAfter, 1);
}

// Modifier keys as X11 reports them: each a key press of its own, carrying
// the modifiers held before it, then the key; let go in reverse.
struct HeldKey {
  // The same numbering as HotKeyCombo::keyCode: 0x28 is K here and in the stored combination.
  std::uint16_t code;
  // pressInOrder() adds this to the held modifiers after the press and takes it away at the
  // release.
  Modifiers bit;  // 0: not a modifier
};
// Left and right keys differ in code but share a bit, so a recorded combination does not tell
// which side was pressed.
constexpr HeldKey kLeftCtrl{0x3B, modifier::kControl}, kRightCtrl{0x3E, modifier::kControl},
    kLeftShift{0x38, modifier::kShift}, kRightShift{0x3C, modifier::kShift}, kLeftAlt{0x3A, modifier::kOption},
    kRightAlt{0x3D, modifier::kOption}, kLeftSuper{0x37, modifier::kCommand}, kRightSuper{0x36, modifier::kCommand};

// For Ctrl, Shift, K the presses carry no modifier, then Control, then Control and Shift; the
// releases of K and Shift carry both, that of Ctrl only Control. A list should name one key per
// modifier at most: left and right share a bit, and the first release would clear it for both.
void pressInOrder(test::HotKeyStage& s, const std::vector<HeldKey>& keys) {
  Modifiers held = 0;
  for (const HeldKey& k : keys) {
    s.presenter.keyDown(k.code, "", held);
    held |= k.bit;
    s.loop.runUntilIdle();
  }
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    held &= ~k->bit;
    // The released key's own bit is put back for this one event, since a modifier still counts as
    // held in the report of its release.
    s.presenter.keyUp(k->code, "", held | k->bit);
    s.loop.runUntilIdle();
  }
}

TEST(HotKeyRecorderViewTest, ModifierKeysPressedInAnyOrderWaitForTheKey) {
  struct Case {
    const char* name;
    std::vector<HeldKey> keys;  // the last is the key
    HotKeyCombo combo;
    // Modifiers are written in one fixed order, Shift, Ctrl, Alt, Super, whichever was pressed
    // first.
    const char* title;
  };
  const HeldKey k{0x28, 0}, j{0x26, 0}, n{0x2D, 0};
  const std::vector<Case> cases = {
      {"Ctrl, Shift, K", {kLeftCtrl, kLeftShift, k}, {0x28, HotKeyControl | HotKeyShift}, "Shift+Ctrl+K"},
      {"Shift, Ctrl, K", {kLeftShift, kLeftCtrl, k}, {0x28, HotKeyControl | HotKeyShift}, "Shift+Ctrl+K"},
      {"Alt, Super, J", {kLeftAlt, kLeftSuper, j}, {0x26, HotKeyOption | HotKeyCommand}, "Alt+Super+J"},
      {"Super, Alt, J", {kRightSuper, kRightAlt, j}, {0x26, HotKeyOption | HotKeyCommand}, "Alt+Super+J"},
      {"all four on the right", {kRightSuper, kRightShift, kRightCtrl, kRightAlt, n},
       {0x2D, HotKeyShift | HotKeyControl | HotKeyOption | HotKeyCommand}, "Shift+Ctrl+Alt+Super+N"},
      {"Shift alone, then N", {kRightShift, n}, {0x2D, HotKeyShift}, "Shift+N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HotKeyStage s;
    s.recordFor(HotKeyAction::nextAttention);
    pressInOrder(s, c.keys);
    // The last key's press ends recording, so the releases after it cannot change what was stored.
    EXPECT_FALSE(s.recorder->isRecording());
    EXPECT_EQ(s.stored(HotKeyAction::nextAttention), c.combo);
    EXPECT_EQ(s.title(), c.title);
    EXPECT_EQ(s.beeps, 0) << "the first modifier was refused as a key without one";
    // Working at once: the combination reaches its action.
    EXPECT_TRUE(s.pressHotKey(c.combo));
    // pressHotKey() is true for either action; this count shows that the recorded one ran, and ran
    // once.
    EXPECT_EQ(s.visited, 1);
  }
}

TEST(HotKeyRecorderViewTest, ModifierKeysAloneChangeNothingAndAreSwallowed) {
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  int seenAfter = 0;
  Subscription later = s.app.monitors().addLocalMonitor(kAnyEventMask, [&](const Event& e) -> std::optional<Event> {
    if (e.type == EventType::KeyDown) ++seenAfter;
    return e;
  });
  // From the second press on, each modifier key arrives with others already held, which looks like
  // a key with modifiers. Only its key code tells that it must not be recorded.
  pressInOrder(s, {kLeftCtrl, kLeftShift, kLeftAlt, kLeftSuper});
  pressInOrder(s, {kRightSuper});
  // A key the desktop has no code of ours for is passed over too.
  s.type(keycode::kUnknown, modifier::kControl);
  EXPECT_TRUE(s.recorder->isRecording());
  EXPECT_EQ(s.title(), "Press shortcut…");
  EXPECT_EQ(s.beeps, 0);
  EXPECT_EQ(seenAfter, 0);
  EXPECT_FALSE(s.defaults.has(keyCodeDefaultsKey(HotKeyAction::open)));
  // The key that follows still makes the combination.
  pressInOrder(s, {kLeftCtrl, kLeftShift, {0x28, 0}});
  EXPECT_EQ(s.stored(HotKeyAction::open), (HotKeyCombo{0x28, HotKeyControl | HotKeyShift}));
}

TEST(HotKeyRecorderViewTest, KeysMeantForOtherApplicationsAreRecorded) {
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  // The recorder keeps recording when the application loses focus, which is what its global
  // monitor is for.
  s.app.resignActive();  // the user went to another application
  s.type(40, kCtrlOptCmd);
  EXPECT_FALSE(s.recorder->isRecording());
  EXPECT_EQ(s.stored(HotKeyAction::open), (HotKeyCombo{40, 0x1900}));
  EXPECT_EQ(s.title(), "Ctrl+Alt+Super+K");
}

TEST(HotKeyRecorderViewTest, ACombinationSetWhileRecordingShowsOnceRecordingEnds) {
  test::HotKeyStage s;
  s.launch();
  s.showRecorder(HotKeyAction::open);
  int changes = 0;
  s.recorder->setOnChange([&](const std::optional<HotKeyCombo>&) { ++changes; });
  s.click(*s.recorder);
  // Replaces the combination behind the prompt. Escape then shows N, the new one, and not the B
  // that was there when recording began.
  s.recorder->setCombo(HotKeyCombo{45, 0x1900});
  EXPECT_EQ(s.title(), "Press shortcut…");
  s.type(53);
  EXPECT_EQ(s.title(), "Ctrl+Alt+Super+N");
  EXPECT_EQ(changes, 0) << "neither setCombo nor Escape reports a change";
}

TEST(HotKeyRecorderViewTest, TheOwnerHearsOfAChangeOnceRecordingHasEnded) {
  // The owner may run a modal alert: its keys must not be taken as a combination.
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  std::vector<std::string> heard;
  // Adds a word for each thing still going on at the time of the call. The bare "combo" and "none"
  // expected below mean that recording was over and both monitors were gone before the owner
  // heard.
  s.recorder->setOnChange([&](const std::optional<HotKeyCombo>& combo) {
    heard.push_back((combo ? "combo" : "none") + std::string(s.recorder->isRecording() ? " recording" : "") +
                    (s.app.monitors().localCount() + s.app.monitors().globalCount() ? " monitored" : ""));
  });
  s.type(40, kCtrlOptCmd);
  // The first combination ended recording, so a new click is needed before 51, Backspace, can
  // clear it.
  s.click(*s.recorder);
  s.type(51);
  EXPECT_EQ(heard, (std::vector<std::string>{"combo", "none"}));
}

TEST(HotKeyRecorderViewTest, DroppingTheRecorderWhileRecordingRemovesItsMonitors) {
  test::HotKeyStage s;
  s.recordFor(HotKeyAction::open);
  s.type(45);  // the hint's timer is pending
  // The window's content and the stage both hold the recorder, so it is destroyed only once both
  // have let go.
  s.binding.cancel();
  s.window.reset();
  s.recorder.reset();
  EXPECT_EQ(s.app.monitors().localCount(), 0u);
  EXPECT_EQ(s.app.monitors().globalCount(), 0u);
  // Runs past the moment the pending hint would end; its timer must not touch the destroyed view.
  s.loop.advance(2);
}

TEST(HotKeyRecorderViewTest, EachStateHasItsLook) {
  struct Case {
    const char* name;
    std::optional<HotKeyCombo> combo;
    int refusals;  // 0: idle, 1: recording, 2: recording with the hint
    Appearance appearance;
    // Functions of the settings and not ready colours, because each case builds its own stage, and
    // its settings do not exist yet when the table is made.
    std::function<DynamicColor(const AppSettings&)> title, fill, border;
  };
  const auto accent = [](SessionStatus status, double alpha = 1) {
    return [=](const AppSettings& st) { return Status::accent(status, st).withAlpha(alpha); };
  };
  const auto fixed = [](DynamicColor c) { return [=](const AppSettings&) { return c; }; };
  const auto cardFill = [](const AppSettings& st) { return Theme::cardFill(st); };
  const auto hover = [](const AppSettings& st) { return Theme::cardFillHover(st); };
  const auto hairline = [](const AppSettings& st) { return Theme::hairline(st); };
  const std::vector<Case> cases = {
      {"idle with a combination", HotKeyCombo{11, 0x1900}, 0, Appearance::Light, fixed(colors::kLabel), cardFill,
       hairline},
      {"idle without one, dark", std::nullopt, 0, Appearance::Dark, fixed(colors::kSecondaryLabel), cardFill,
       hairline},
      {"recording", HotKeyCombo{11, 0x1900}, 1, Appearance::Dark, accent(SessionStatus::working), hover, accent(SessionStatus::working, 0.6)},
      {"the hint", HotKeyCombo{11, 0x1900}, 2, Appearance::Light, accent(SessionStatus::needs), hover, accent(SessionStatus::working, 0.6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HotKeyStage s;
    s.launch();
    s.app.setAppearance(c.appearance);
    s.showRecorder(HotKeyAction::open);
    // Replaces the default that launch() and the binding brought in; with none given, the idle
    // title turns to the secondary label colour.
    s.recorder->setCombo(c.combo);
    if (c.refusals >= 1) s.click(*s.recorder);
    // A bare N is refused, which brings up the hint on top of the recording state.
    if (c.refusals >= 2) s.type(45);
    s.loop.runUntilIdle();

    const Layer& layer = *s.recorder->layer();
    EXPECT_EQ(layer.backgroundColor, c.fill(s.settings).resolve(c.appearance));
    EXPECT_EQ(layer.borderColor, c.border(s.settings).resolve(c.appearance));
    EXPECT_EQ(layer.borderWidth, 1);
    EXPECT_EQ(layer.cornerRadius, 8);
    const TextLayer& title = s.recorder->titleLayer();
    // Stops the case here if there is no styled text, since the lines below read its first run.
    ASSERT_TRUE(title.attributedString);
    ASSERT_FALSE(title.attributedString->runs().empty());
    const TextStyle& style = title.attributedString->runs().front().style;
    EXPECT_EQ(style.color, c.title(s.settings).resolve(c.appearance));
    EXPECT_EQ(style.font.size, c.refusals == 2 ? 12 : 12.5);
    EXPECT_EQ(s.recorder->intrinsicContentSize().height, HotKeyRecorderView::kHeight);
    EXPECT_GE(s.recorder->intrinsicContentSize().width, HotKeyRecorderView::kMinWidth);
  }
}

}  // namespace
}  // namespace gp
