// The hot-key rows over the app's GlobalHotKeys: each recorder shows the
// stored combination, a recorded one is registered and stored, and one the
// system refuses leaves the recorder showing what is still stored. While a
// row records, the app's hot keys are let go; leaving the pane (the window
// parks or another tab shows) ends recording and brings them back, each
// time the pane comes and goes, and so does the pane's end.
#include "app/attention/GlobalHotKeys.h"
#include "app/core/AlertPresenter.h"
#include "app/core/GlobalHotKeyCenter.h"
#include "app/core/HotKeyStore.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/simulated/SimulatedHotKeys.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

class NoAlerts final : public AlertPresenter {
 public:
  int runModal(const AlertContent&) override {
    ++shown;
    return 0;
  }
  int shown = 0;
};

class HotKeyRows : public SettingsFixture {
 protected:
  HotKeyRows() {
    HotKeyStore store(defaults);
    for (HotKeyAction a : allHotKeyActions) keyCenter.bind(a, store.load(a), [] {});
  }
  SettingsPane& openBound() {
    pane = std::make_shared<SettingsPane>(ctx, [&] {
      SettingsPaneServices s = services();
      s.hotKeys = &hotKeys;
      return s;
    }());
    window = std::make_unique<Window>(app, Rect::make(100, 50, 560, 700), windowstyle::kBorderless);
    window->setContentView(pane);
    window->makeKeyAndOrderFront();
    pane->paneDidAppear();
    settle();
    return *pane;
  }
  void record(HotKeyAction action, std::uint16_t keyCode, Modifiers modifiers) {
    click(*pane->recorder(action));
    presenter.pressKey(keyCode, "", modifiers);
    settle();
  }

  SimulatedHotKeys systemKeys{desktop, loop};
  GlobalHotKeyCenter keyCenter{systemKeys};
  NoAlerts alerts;
  RecordingSystemLog log;
  GlobalHotKeys hotKeys{{keyCenter, defaults, settings, alerts, log}};
};

TEST_F(HotKeyRows, RecordersShowStoreAndKeepWhatTheSystemTook) {
  openBound();
  EXPECT_EQ(pane->recorder(HotKeyAction::open)->combo(), defaultCombo(HotKeyAction::open));

  const HotKeyCombo shiftCmdJ{0x26, 0x100 | 0x200};
  record(HotKeyAction::open, 0x26, modifier::kCommand | modifier::kShift);
  EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::open), shiftCmdJ);
  EXPECT_EQ(pane->recorder(HotKeyAction::open)->combo(), shiftCmdJ);

  // Another action's combination is refused: the row shows the stored one again.
  record(HotKeyAction::nextAttention, 0x26, modifier::kCommand | modifier::kShift);
  EXPECT_EQ(alerts.shown, 1);
  EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::nextAttention), defaultCombo(HotKeyAction::nextAttention));
  EXPECT_EQ(pane->recorder(HotKeyAction::nextAttention)->combo(), defaultCombo(HotKeyAction::nextAttention));

  // A change made elsewhere shows too.
  hotKeys.rebind(HotKeyAction::open, std::nullopt);
  EXPECT_EQ(pane->recorder(HotKeyAction::open)->combo(), std::nullopt);
}

TEST_F(HotKeyRows, LeavingThePaneWhileARowRecordsBringsTheHotKeysBack) {
  auto registered = [&] {
    return keyCenter.isRegistered(HotKeyAction::open) && keyCenter.isRegistered(HotKeyAction::nextAttention);
  };
  openBound();
  ASSERT_TRUE(registered());
  // Left and shown again twice: each time a recording holds the keys back
  // until the pane goes.
  for (HotKeyAction action : allHotKeyActions) {
    HotKeyRecorderView& recorder = *pane->recorder(action);
    click(recorder);
    ASSERT_TRUE(recorder.isRecording());
    EXPECT_TRUE(hotKeys.isSuspended());
    EXPECT_FALSE(keyCenter.isRegistered(HotKeyAction::open));
    EXPECT_FALSE(keyCenter.isRegistered(HotKeyAction::nextAttention));
    pane->paneDidDisappear();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(hotKeys.isSuspended());
    EXPECT_TRUE(registered());
    pane->paneDidAppear();
    settle();
  }
  // The pane's end while a row records.
  click(*pane->recorder(HotKeyAction::open));
  ASSERT_TRUE(hotKeys.isSuspended());
  window.reset();
  pane.reset();
  EXPECT_FALSE(hotKeys.isSuspended());
  EXPECT_TRUE(registered());
  EXPECT_EQ(alerts.shown, 0);
  EXPECT_EQ(HotKeyStore(defaults).load(HotKeyAction::open), defaultCombo(HotKeyAction::open));
}

}  // namespace
}  // namespace gp::test
