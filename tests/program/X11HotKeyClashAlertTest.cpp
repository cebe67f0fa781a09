// The hot-key recorder on a real display, under a window manager, with the
// display's own hot keys: a combination another client holds is refused, and
// the alert that says so (opened from inside the key press the recorder took)
// hears the user, a click on its button the first time and Return the
// second; the recorder keeps the old combination.
#include <xcb/xcb.h>

#include <memory>

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/HotKeyRecorderBinding.h"
#include "app/attention/HotKeyRecorderView.h"
#include "app/core/GlobalHotKeyCenter.h"
#include "app/shell/WindowAlerts.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/AlertWindow.h"
#include "platform/ui/Event.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/program/X11WidgetDesktop.h"

namespace gp::x11test {
namespace {

// X key codes (evdev + 8).
constexpr uint8_t kControlL = 37, kN = 57, kReturn = 36;

class X11HotKeyClashAlertTest : public X11WidgetDesktop {
 protected:
  void TearDown() override {
    binding = {};
    recorder.reset();
    window.reset();
    hotKeys.reset();
    alerts.reset();
    center.reset();
    services.reset();
    X11WidgetDesktop::TearDown();
  }

  // Answers the alert through the display once it shows, from work posted
  // to the loop (which runs inside the alert's own loop too); a watchdog
  // ends an alert that never hears the user, so the test fails instead of
  // hanging.
  void answerAlertWhenShown(bool byReturn) {
    auto* alert = dynamic_cast<AlertWindow*>(app->modalWindow());
    if (!alert || !alert->isVisible() || !probe->viewable(alert->windowNumber()) || app->keyWindow() != alert) {
      loop.after(0.02, [this, byReturn] { answerAlertWhenShown(byReturn); });
      return;
    }
    ++alertsShown;
    const uint32_t round = alertsShown;
    loop.after(8.0, [this, round] {
      if (app->modalWindow() && alertsShown == round) {
        watchdogEnded = true;
        app->stopModal(modalresponse::kAbort);
      }
    });
    if (byReturn) {
      probe->key(kReturn);
      return;
    }
    const Rect r = alert->convertRectToScreen(alert->buttonRect(0));
    const ScreenPoint px = server().geometry().screenToPixels({r.midX(), r.midY()});
    probe->click(static_cast<int>(px.x), static_cast<int>(px.y));
  }

  FakeProcessTable processes;
  RecordingSystemLog log;
  std::unique_ptr<X11SystemServices> services;
  std::unique_ptr<GlobalHotKeyCenter> center;
  std::unique_ptr<WindowAlerts> alerts;
  std::unique_ptr<GlobalHotKeys> hotKeys;
  std::unique_ptr<Window> window;
  std::shared_ptr<HotKeyRecorderView> recorder;
  Subscription binding;
  uint32_t alertsShown = 0;
  bool watchdogEnded = false;
};

TEST_F(X11HotKeyClashAlertTest, TheRefusalAlertHearsAClickAndReturn) {
  X11SystemOptions options;
  options.display = display->name;
  auto connected = X11SystemServices::connect(loop, processes, std::move(options));
  ASSERT_TRUE(connected) << connected.error().message;
  services = std::move(*connected);
  center = std::make_unique<GlobalHotKeyCenter>(*services->hotKeys());
  for (HotKeyAction action : allHotKeyActions) center->bind(action, defaultCombo(action), [] {});
  alerts = std::make_unique<WindowAlerts>(*app);
  hotKeys = std::make_unique<GlobalHotKeys>(GlobalHotKeys::Parts{*center, defaults, *settings, *alerts, log});
  ASSERT_TRUE(hotKeys->isActive(HotKeyAction::open));

  // Another application holds Control-N with Caps Lock on. Ours would be
  // taken in every lock state, so it is refused; and with Caps Lock off the
  // press still reaches the recorder (a grab of the plain combination would
  // take it away first).
  xcb_void_cookie_t grabbed = xcb_grab_key_checked(probe->c(), 1, probe->root(),
                                                   XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK, kN,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  ASSERT_EQ(xcb_request_check(probe->c(), grabbed), nullptr);

  window = std::make_unique<Window>(*app, Rect::make(200, 200, 300, 120), windowstyle::kTitled);
  auto content = std::make_shared<View>();
  recorder = std::make_shared<HotKeyRecorderView>(*ctx, nullptr);
  recorder->setFrame(Rect::make(90, 46, 120, HotKeyRecorderView::kHeight));
  content->addSubview(recorder);
  window->setContentView(content);
  binding = bindRecorder(recorder, *hotKeys, HotKeyAction::open);
  ASSERT_NO_FATAL_FAILURE(showWindow(*window));

  for (const bool byReturn : {false, true}) {
    SCOPED_TRACE(byReturn ? "answered by Return" : "answered by a click");
    const uint32_t shownBefore = alertsShown;
    ASSERT_TRUE(pumpUntil([&] { return app->keyWindow() == window.get(); }));
    auto [x, y] = rootPixel(*window, recorder->convertPointTo({60, 14}, nullptr));
    probe->click(x, y);
    ASSERT_TRUE(pumpUntil([&] { return recorder->isRecording(); }));

    loop.after(0.02, [this, byReturn] { answerAlertWhenShown(byReturn); });
    probe->chord({kControlL, kN});
    ASSERT_TRUE(pumpUntil([&] { return alertsShown > shownBefore; }, 10))
        << "no alert for the refused key; recording " << recorder->isRecording() << " modal "
        << (app->modalWindow() != nullptr) << " combo "
        << (recorder->combo() ? std::to_string(recorder->combo()->keyCode) + "/" + std::to_string(recorder->combo()->modifiers) : "none")
        << " log:\n"
        << ::testing::PrintToString(log.lines());
    ASSERT_TRUE(pumpUntil([&] { return app->modalWindow() == nullptr; }, 15));
    EXPECT_FALSE(watchdogEnded) << "the alert never heard the user";
    EXPECT_EQ(recorder->combo(), defaultCombo(HotKeyAction::open)) << "the old combination stays";
    EXPECT_TRUE(hotKeys->isActive(HotKeyAction::open));
    watchdogEnded = false;
    settle();
  }
}

}  // namespace
}  // namespace gp::x11test
