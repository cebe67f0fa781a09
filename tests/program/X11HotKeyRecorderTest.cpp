// The hot-key recorder on a real display, keys pressed as a person presses
// them (one key down at a time, modifiers first, in either order, then let
// go) through XTEST: the modifier keys wait for the key, the combination is
// named in Shift+Ctrl+Alt+Super order, its key is grabbed on the display at
// once and reaches its action, and after a restart (the hot keys made again
// from what was stored) it does still. While a recorder records, the app's
// own keys are not grabbed: pressing one is recorded and runs nothing, and
// once recording ends (a key, Escape, a click elsewhere) they work again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/HotKeyRecorderBinding.h"
#include "app/attention/HotKeyRecorderView.h"
#include "app/core/AlertPresenter.h"
#include "app/core/GlobalHotKeyCenter.h"
#include "app/core/HotKeyStore.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/graphics/TextLayer.h"
#include "platform/system/ProcTable.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/program/X11WidgetDesktop.h"

namespace gp {
namespace {

// X key codes (the kernel's + 8).
constexpr uint8_t kControlL = 37, kShiftL = 50, kAltL = 64, kSuperL = 133, kShiftR = 62, kK = 45, kJ = 44, kB = 56,
                  kN = 57, kEscape = 9;

class NoAlerts final : public AlertPresenter {
 public:
  int runModal(const AlertContent&) override {
    ++shown;
    return 0;
  }
  int shown = 0;
};

class X11HotKeyRecorderTest : public x11test::X11WidgetDesktop {
 protected:
  void SetUp() override {
    X11WidgetDesktop::SetUp();
    if (HasFatalFailure()) return;
    X11SystemOptions options;
    options.display = display->name;
    auto connected = X11SystemServices::connect(loop, processes, options);
    ASSERT_TRUE(connected) << connected.error().message;
    services = std::move(*connected);
    start();
    window = makeWindow(Rect::make(300, 300, 320, 120), windowstyle::kTitled | windowstyle::kClosable);
    auto content = std::make_shared<View>(Rect::make(0, 0, 320, 120));
    window->setContentView(content);
    // One recorder a row, in the actions' order.
    for (std::size_t row = 0; row < allHotKeyActions.size(); ++row) {
      auto recorder = std::make_shared<HotKeyRecorderView>(*ctx, nullptr, *services->keyNames());
      recorder->setFrame(Rect::make(20, 20 + 44.0 * static_cast<double>(row), 200, HotKeyRecorderView::kHeight));
      content->addSubview(recorder);
      recorders.push_back(recorder);
    }
    bindRecorders();
    showWindow(*window);
    settle();
  }
  void TearDown() override {
    bindings.clear();
    window.reset();
    recorders.clear();
    stop();
    services.reset();
    X11WidgetDesktop::TearDown();
  }

  // What the program does at start: each action bound with its stored
  // combination, the Settings tab's recorders showing and changing them.
  void start() {
    center = std::make_unique<GlobalHotKeyCenter>(*services->hotKeys());
    HotKeyStore store(defaults);
    center->bind(HotKeyAction::open, store.load(HotKeyAction::open), [this] { ++opened; });
    center->bind(HotKeyAction::nextAttention, store.load(HotKeyAction::nextAttention), [this] { ++visited; });
    hotKeys = std::make_unique<GlobalHotKeys>(
        GlobalHotKeys::Parts{*center, defaults, *settings, alerts, log, services->keyNames().get()});
  }
  void stop() {
    bindings.clear();
    hotKeys.reset();
    center.reset();
  }
  void bindRecorders() {
    bindings.clear();
    for (std::size_t i = 0; i < recorders.size(); ++i)
      bindings.push_back(bindRecorder(recorders[i], *hotKeys, allHotKeyActions[i]));
  }
  HotKeyRecorderView& recorder(HotKeyAction action) {
    for (std::size_t row = 0; row < allHotKeyActions.size(); ++row)
      if (allHotKeyActions[row] == action) return *recorders[row];
    return *recorders.front();
  }
  std::string title(HotKeyAction action) {
    const TextLayer& t = recorder(action).titleLayer();
    return t.attributedString ? t.attributedString->text() : t.string;
  }
  void clickRecorder(HotKeyAction action) {
    HotKeyRecorderView& r = recorder(action);
    const Rect inWindow = r.convertRectTo(r.bounds(), nullptr);
    const auto [x, y] = rootPixel(*window, {inWindow.midX(), inWindow.midY()});
    probe->click(x, y);
    ASSERT_TRUE(pumpUntil([&] { return r.isRecording(); })) << "the click did not start recording";
  }
  // Each key down in turn, the loop running between, then all let go in reverse.
  void pressInOrder(const std::vector<uint8_t>& keys) {
    for (uint8_t k : keys) {
      probe->keyDown(k);
      loop.runFor(0.05);
    }
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
      probe->keyUp(*k);
      loop.runFor(0.02);
    }
    loop.runFor(0.1);
  }

  ProcTable processes;
  std::unique_ptr<X11SystemServices> services;
  std::unique_ptr<GlobalHotKeyCenter> center;
  NoAlerts alerts;
  RecordingSystemLog log;
  std::unique_ptr<GlobalHotKeys> hotKeys;
  std::unique_ptr<Window> window;
  std::vector<std::shared_ptr<HotKeyRecorderView>> recorders;
  std::vector<Subscription> bindings;
  int opened = 0, visited = 0;
};

TEST_F(X11HotKeyRecorderTest, TwoModifiersInAPersonsOrderThenTheKeyWorkAtOnceAndAfterARestart) {
  ASSERT_EQ(title(HotKeyAction::open), "Ctrl+Alt+Super+B");

  // Ctrl, then Shift, then K: recording waits through both modifiers.
  clickRecorder(HotKeyAction::open);
  probe->keyDown(kControlL);
  loop.runFor(0.05);
  probe->keyDown(kShiftL);
  loop.runFor(0.05);
  EXPECT_TRUE(recorder(HotKeyAction::open).isRecording()) << "a modifier key ended recording";
  EXPECT_EQ(title(HotKeyAction::open), "Press shortcut…");
  probe->keyDown(kK);
  loop.runFor(0.05);
  for (uint8_t k : {kK, kShiftL, kControlL}) probe->keyUp(k);
  ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::open).isRecording(); }));
  EXPECT_EQ(title(HotKeyAction::open), "Shift+Ctrl+K");
  EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::open), (HotKeyCombo{0x28, HotKeyControl | HotKeyShift}));

  // Alt, then Super, then J for the other action.
  clickRecorder(HotKeyAction::nextAttention);
  pressInOrder({kAltL, kSuperL, kJ});
  ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::nextAttention).isRecording(); }));
  EXPECT_EQ(title(HotKeyAction::nextAttention), "Alt+Super+J");
  EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::nextAttention),
            (HotKeyCombo{0x26, HotKeyOption | HotKeyCommand}));
  EXPECT_EQ(alerts.shown, 0) << "the display refused a combination";

  // Both work at once, pressed in another order (Shift, then Ctrl).
  pressInOrder({kShiftL, kControlL, kK});
  EXPECT_TRUE(pumpUntil([&] { return opened == 1; })) << "Ctrl+Shift+K did not reach its action";
  pressInOrder({kSuperL, kAltL, kJ});
  EXPECT_TRUE(pumpUntil([&] { return visited == 1; })) << "Alt+Super+J did not reach its action";
  EXPECT_EQ(opened, 1);

  // A restart: the hot keys let go of the display, then are made again from what was stored.
  stop();
  pressInOrder({kControlL, kShiftL, kK});
  EXPECT_EQ(opened, 1) << "still grabbed after the hot keys went";
  start();
  bindRecorders();
  EXPECT_EQ(title(HotKeyAction::open), "Shift+Ctrl+K");
  EXPECT_EQ(title(HotKeyAction::nextAttention), "Alt+Super+J");
  pressInOrder({kControlL, kShiftR, kK});  // the right Shift is Shift too
  EXPECT_TRUE(pumpUntil([&] { return opened == 2; })) << "Ctrl+Shift+K lost after the restart";
  pressInOrder({kAltL, kSuperL, kJ});
  EXPECT_TRUE(pumpUntil([&] { return visited == 2; })) << "Alt+Super+J lost after the restart";
}

TEST_F(X11HotKeyRecorderTest, ModifierKeysAloneChangeNothing) {
  clickRecorder(HotKeyAction::open);
  pressInOrder({kControlL, kShiftL});
  pressInOrder({kSuperL});
  pressInOrder({kAltL, kControlL});
  EXPECT_TRUE(recorder(HotKeyAction::open).isRecording());
  EXPECT_EQ(title(HotKeyAction::open), "Press shortcut…");
  EXPECT_FALSE(defaults.has(keyCodeDefaultsKey(HotKeyAction::open)));
  // Escape ends recording and keeps the combination there was.
  pressInOrder({kEscape});
  ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::open).isRecording(); }));
  EXPECT_EQ(title(HotKeyAction::open), "Ctrl+Alt+Super+B");
}

TEST_F(X11HotKeyRecorderTest, TheAppsOwnKeyIsRecordedWhileRecordingAndWorksAgainAfterwards) {
  ASSERT_EQ(title(HotKeyAction::open), "Ctrl+Alt+Super+B");
  pressInOrder({kControlL, kAltL, kSuperL, kB});
  ASSERT_TRUE(pumpUntil([&] { return opened == 1; })) << "the list's key does not work to begin with";

  // Recording the list's key: its own combination is recorded, not run.
  clickRecorder(HotKeyAction::open);
  pressInOrder({kControlL, kAltL, kSuperL, kB});
  ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::open).isRecording(); }))
      << "the press never reached the recorder";
  EXPECT_EQ(title(HotKeyAction::open), "Ctrl+Alt+Super+B");
  EXPECT_EQ(opened, 1) << "the list opened while recording";
  EXPECT_EQ(alerts.shown, 0);
  pressInOrder({kControlL, kAltL, kSuperL, kB});
  EXPECT_TRUE(pumpUntil([&] { return opened == 2; })) << "the list's key was not grabbed again";

  // The other action's recorder takes the list's key too (the app's own
  // clash shows as a refusal), and Escape, a click elsewhere and a second
  // recording each give both keys back.
  clickRecorder(HotKeyAction::nextAttention);
  pressInOrder({kControlL, kAltL, kSuperL, kB});
  ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::nextAttention).isRecording(); }));
  EXPECT_EQ(alerts.shown, 1) << "the clash with the list's key was not shown";
  EXPECT_EQ(title(HotKeyAction::nextAttention), "Ctrl+Alt+Super+N");
  EXPECT_EQ(opened, 2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    clickRecorder(HotKeyAction::nextAttention);
    pressInOrder({kControlL, kAltL, kSuperL, kN});
    ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::nextAttention).isRecording(); }));
    EXPECT_EQ(visited, 0) << "the next key ran while recording";
  }
  clickRecorder(HotKeyAction::open);
  pressInOrder({kEscape});
  ASSERT_TRUE(pumpUntil([&] { return !recorder(HotKeyAction::open).isRecording(); }));
  clickRecorder(HotKeyAction::open);
  clickRecorder(HotKeyAction::nextAttention);  // a click elsewhere ends the first, starts the second
  EXPECT_FALSE(recorder(HotKeyAction::open).isRecording());
  recorder(HotKeyAction::nextAttention).cancelRecording();  // as the window's going does
  pressInOrder({kControlL, kAltL, kSuperL, kB});
  EXPECT_TRUE(pumpUntil([&] { return opened == 3; })) << "the list's key did not come back";
  pressInOrder({kControlL, kAltL, kSuperL, kN});
  EXPECT_TRUE(pumpUntil([&] { return visited == 1; })) << "the next key did not come back";
  EXPECT_EQ(alerts.shown, 1);
}

}  // namespace
}  // namespace gp
