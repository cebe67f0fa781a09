#include "app/attention/HotKeyRecorderView.h"

#include <algorithm>

#include "app/attention/HotKeyCapture.h"
#include "app/widgets/LayerWriter.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventMonitors.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

std::weak_ptr<HotKeyRecorderView> weakOf(HotKeyRecorderView& view) {
  return std::static_pointer_cast<HotKeyRecorderView>(view.shared_from_this());
}

}  // namespace

HotKeyRecorderView::HotKeyRecorderView(WidgetContext& ctx, std::function<void()> beep, const KeyNames& keys)
    : ctx_(ctx), beep_(std::move(beep)), keys_(keys) {
  layer()->name = "hotkey-recorder";
  setBordered(false);
  setButtonStyle(ButtonStyle::RegularSquare);
  layer()->cornerRadius = 8;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  setToolTip(recorderToolTip(ctx.settings()));
  setAction([](Control& sender) { static_cast<HotKeyRecorderView&>(sender).toggleRecording(); });
  setPhase(RecorderPhase::idle);
}

HotKeyRecorderView::~HotKeyRecorderView() {
  localMonitor_.cancel();
  globalMonitor_.cancel();
  hintTimer_.invalidate();
  heldWhileRecording_.cancel();
}

void HotKeyRecorderView::setCombo(const std::optional<HotKeyCombo>& combo) {
  combo_ = combo;
  setPhase(phase_);
}

void HotKeyRecorderView::toggleRecording() {
  if (isRecording()) {
    stopRecording();
  } else {
    startRecording();
  }
}

void HotKeyRecorderView::cancelRecording() {
  if (isRecording()) stopRecording();
}

Size HotKeyRecorderView::intrinsicContentSize() const {
  const double title = Button::intrinsicContentSize().width;
  return {std::max(kMinWidth, title + 2 * kTitlePadding), kHeight};
}

void HotKeyRecorderView::updateLayer() {
  Button::updateLayer();
  const RecorderLook look = recorderLook(phase_, combo_, ctx_.settings(), keys_);
  LayerWriter writer;
  writer.set(layer(), keypath::kBackgroundColor, resolve(look.fill));
  writer.set(layer(), keypath::kBorderColor, resolve(look.border));
}

void HotKeyRecorderView::setPhase(RecorderPhase phase) {
  phase_ = phase;
  const RecorderLook look = recorderLook(phase_, combo_, ctx_.settings(), keys_);
  // The button resolves the title's colour for its appearance, now and
  // whenever the appearance changes.
  setAttributedTitle(AttributedString(look.title, TextStyle::dynamic(look.font, look.titleColor)));
  setNeedsDisplay();
}

void HotKeyRecorderView::startRecording() {
  if (isRecording()) return;
  setPhase(RecorderPhase::recording);
  if (hold_) heldWhileRecording_ = hold_();
  // Keys must reach this application, and no view may keep them: the window
  // itself takes the first-responder role.
  if (auto* window = dynamic_cast<Window*>(host())) {
    window->application().activate(true);
    window->makeKeyAndOrderFront();
    window->makeFirstResponder(nullptr);
  }
  EventMonitors* monitors = host() ? host()->services().monitors : nullptr;
  if (!monitors) return;
  std::weak_ptr<HotKeyRecorderView> weak = weakOf(*this);
  localMonitor_ = monitors->addLocalMonitor(
      maskOf({EventType::LeftMouseDown, EventType::KeyDown, EventType::FlagsChanged}),
      [weak](const Event& e) -> std::optional<Event> {
        auto self = weak.lock();
        if (!self || !self->isRecording()) return e;
        switch (e.type) {
          case EventType::LeftMouseDown:
            // The click still reaches its target; one on this button
            // toggles recording off there.
            if (!self->isInside(e)) self->stopRecording();
            return e;
          case EventType::KeyDown:
            self->capture(e);
            return std::nullopt;
          default:
            return std::nullopt;  // modifier changes
        }
      });
  globalMonitor_ = monitors->addGlobalMonitor(maskOf(EventType::KeyDown), [weak](const Event& e) {
    auto self = weak.lock();
    if (self && self->isRecording()) self->capture(e);
  });
}

void HotKeyRecorderView::stopRecording() {
  localMonitor_.cancel();
  globalMonitor_.cancel();
  hintTimer_.invalidate();
  heldWhileRecording_.cancel();
  setPhase(RecorderPhase::idle);
}

void HotKeyRecorderView::capture(const Event& e) {
  const CapturedKey key = captureKey(e.keyCode, e.modifiers);
  if (key.kind == CapturedKey::Kind::passedOver) return;  // still waiting for the key
  if (key.kind == CapturedKey::Kind::needModifier) {
    flashNeedModifier();
    return;
  }
  if (key.kind == CapturedKey::Kind::clear) combo_.reset();
  if (key.kind == CapturedKey::Kind::combo) combo_ = key.combo;
  // Recording ends before the owner hears of the change: the owner may run
  // a modal alert, whose keys the monitors would otherwise take.
  stopRecording();
  if (key.kind == CapturedKey::Kind::cancel || !onChange_) return;
  const ChangeHandler handler = onChange_;  // the owner may replace or drop this view
  handler(combo_);
}

void HotKeyRecorderView::flashNeedModifier() {
  if (beep_) beep_();
  setPhase(RecorderPhase::needModifier);
  // A later refusal shows the hint for its own full time.
  hintTimer_.invalidate();
  std::weak_ptr<HotKeyRecorderView> weak = weakOf(*this);
  hintTimer_ = ctx_.loop().addTimer(
      kHintSeconds, false,
      [weak] {
        auto self = weak.lock();
        if (self && self->phase_ == RecorderPhase::needModifier) self->setPhase(RecorderPhase::recording);
      },
      LoopMode::Common);
}

bool HotKeyRecorderView::isInside(const Event& e) const {
  if (!host() || e.host != host()) return false;
  return bounds().contains(convertPointFrom(e.locationInHost, nullptr));
}

}  // namespace gp
