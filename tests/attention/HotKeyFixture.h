#pragma once
// Hot keys as the running app has them, over a simulated desktop: the
// desktop's hot-key service, the core's centre with both actions bound as
// the start-up sequence binds them (their presses counted), GlobalHotKeys
// with recorded alerts and log lines, and an application on an in-memory
// window server with a presenter that clicks and types as the user would.
// showRecorder() puts a recorder bound to one action into a window next to
// another button. Virtual time throughout (manual scheduler).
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
#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/graphics/TextLayer.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedHotKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"

namespace gp::test {

// The modifiers of the default hot keys: Ctrl+Alt+Super.
inline constexpr std::uint32_t kDefaultHotKeyBits = HotKeyControl | HotKeyOption | HotKeyCommand;

class RecordedAlerts final : public AlertPresenter {
 public:
  int runModal(const AlertContent& alert) override {
    shown.push_back(alert);
    return 0;
  }
  std::vector<AlertContent> shown;
};

// One per test or per table case: each starts with nothing stored.
struct HotKeyStage {
  HotKeyStage()
      : settings(defaults, center, ::testing::TempDir() + "gp-attention-data", [this] { return preferred; }),
        scoped(settings) {}
  HotKeyStage(const HotKeyStage&) = delete;
  HotKeyStage& operator=(const HotKeyStage&) = delete;

  ~HotKeyStage() {
    binding.cancel();
    window.reset();  // before the application
  }

  // What the start-up sequence does: every action bound with its stored
  // combination.
  void launch() {
    HotKeyStore store(defaults);
    keyCenter.bind(HotKeyAction::open, store.load(HotKeyAction::open), [this] { ++opened; });
    keyCenter.bind(HotKeyAction::nextAttention, store.load(HotKeyAction::nextAttention), [this] { ++visited; });
  }

  // The user presses a combination anywhere; true when it reached an action.
  bool pressHotKey(const HotKeyCombo& combo) {
    const int before = opened + visited;
    desktop->pressHotKey(combo.keyCode, combo.modifiers);
    loop.runUntilIdle();
    return opened + visited > before;
  }

  void showRecorder(HotKeyAction action) {
    window = std::make_unique<Window>(app, Rect::make(200, 300, 300, 100), windowstyle::kTitled);
    auto content = std::make_shared<View>(Rect::make(0, 0, 300, 100));
    recorder = std::make_shared<HotKeyRecorderView>(ctx, [this] { ++beeps; });
    recorder->setFrame(Rect::make(20, 40, 120, HotKeyRecorderView::kHeight));
    other = std::make_shared<Button>("Other");
    other->setFrame(Rect::make(170, 40, 100, 28));
    other->setAction([this](Control&) { ++otherClicks; });
    content->addSubview(recorder);
    content->addSubview(other);
    window->setContentView(content);
    binding = bindRecorder(recorder, hotKeys, action);
    window->makeKeyAndOrderFront();
    app.activate();
    loop.runUntilIdle();
  }

  // Launched, with a recorder for `action` that the user clicked: recording.
  void recordFor(HotKeyAction action) {
    launch();
    showRecorder(action);
    click(*recorder);
  }

  // The middle of a view, on screen.
  Point middleOf(const View& view) const {
    const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
    return window->convertPointToScreen({inWindow.midX(), inWindow.midY()});
  }
  void click(const View& view) {
    presenter.click(middleOf(view));
    loop.runUntilIdle();
  }
  void type(std::uint16_t keyCode, Modifiers modifiers = 0) {
    presenter.pressKey(keyCode, "", modifiers);
    loop.runUntilIdle();
  }
  std::string title() const {
    const TextLayer& t = recorder->titleLayer();
    return t.attributedString ? t.attributedString->text() : t.string;
  }
  std::optional<HotKeyCombo> stored(HotKeyAction action) { return HotKeyStore(defaults).load(action); }

  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::vector<std::string> preferred{"en-US"};
  AppSettings settings;
  AppSettings::ScopedShared scoped;

  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(&loop.mediaClock());
  SimulatedHotKeys systemKeys{desktop, loop};
  GlobalHotKeyCenter keyCenter{systemKeys};
  RecordedAlerts alerts;
  RecordingSystemLog log;
  GlobalHotKeys hotKeys{{keyCenter, defaults, settings, alerts, log}};
  int opened = 0, visited = 0;

  MemoryWindowServer server;
  Application app{ApplicationServices{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  WidgetContext ctx{settings, loop.wallClock(), app};
  std::unique_ptr<Window> window;
  std::shared_ptr<HotKeyRecorderView> recorder;
  std::shared_ptr<Button> other;
  Subscription binding;
  int beeps = 0, otherClicks = 0;
};

}  // namespace gp::test
