#pragma once
// The button that shows an action's hot key and records a new one: a click
// starts recording, the next key press with a modifier becomes the
// combination (modifier keys themselves are passed over, in whatever order
// they come), Escape cancels, Delete or Forward Delete clear it, and a key
// without a modifier is refused with a beep and a short hint. A click on the
// button again, or anywhere else in the app, ends recording; that click
// still reaches its target.
//
// While recording, an application monitor takes every key press (and
// swallows it and every modifier change) and a global monitor hears key
// presses meant for other applications; both exist only while recording.
// Recording ends before onChange runs, so an owner may show a modal alert
// from it. The recording hold, when set, is taken as recording starts and
// let go as it ends however it ends (a key, a click, cancelRecording, the
// view's end): the binding lets go of the app's own hot keys meanwhile.
// Main thread only.
#include <functional>
#include <optional>

#include "app/attention/HotKeyRecorderLook.h"
#include "app/core/HotKeyAction.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/system/KeyNames.h"
#include "platform/system/Subscription.h"
#include "platform/ui/Button.h"

namespace gp {

class HotKeyRecorderView : public Button {
 public:
  static constexpr double kHeight = 28;
  static constexpr double kMinWidth = 104;
  static constexpr double kTitlePadding = 12;
  static constexpr double kHintSeconds = 1.1;  // the need-modifier hint

  using ChangeHandler = std::function<void(const std::optional<HotKeyCombo>&)>;

  // `beep` sounds the system's alert sound; none stays silent. `keys` names
  // the keys of the combination shown and must outlive the view.
  HotKeyRecorderView(WidgetContext& ctx, std::function<void()> beep, const KeyNames& keys = usLayoutKeyNames());
  ~HotKeyRecorderView() override;

  // Called when the user records or clears a combination; not for setCombo.
  void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }
  // Called as recording starts; what it returns is held until recording ends.
  void setRecordingHold(std::function<Subscription()> hold) { hold_ = std::move(hold); }
  // Shows a combination without calling onChange. While recording, the
  // title keeps asking for a key until recording ends.
  void setCombo(const std::optional<HotKeyCombo>& combo);
  const std::optional<HotKeyCombo>& combo() const { return combo_; }
  bool isRecording() const { return phase_ != RecorderPhase::idle; }

  // The button's action: starts recording when idle, ends it when recording.
  void toggleRecording();
  // Ends recording as Escape does, when recording (its window goes away).
  void cancelRecording();

  Size intrinsicContentSize() const override;
  void updateLayer() override;

 private:
  void startRecording();
  void stopRecording();
  void capture(const Event& e);
  void flashNeedModifier();
  bool isInside(const Event& e) const;
  void setPhase(RecorderPhase phase);

  WidgetContext& ctx_;
  std::function<void()> beep_;
  const KeyNames& keys_;
  ChangeHandler onChange_;
  std::function<Subscription()> hold_;
  std::optional<HotKeyCombo> combo_;
  RecorderPhase phase_ = RecorderPhase::idle;
  Subscription localMonitor_, globalMonitor_, heldWhileRecording_;
  LoopHandle hintTimer_;
};

}  // namespace gp
