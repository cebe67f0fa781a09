/*
 * Draws a mock terminal from plain views and lays one RingView over it. play() removes the old
 * ring, settles the layout, builds a new ring around the terminal's frame and returns its
 * lifetime, by which the caller can time the next one. layout() moves the terminal but not the
 * ring, so after a resize the ring has to be played again.
 */
#include "app/settingswindow/RingPreviewStrip.h"

#include <algorithm>

#include "app/core/model/BadgeMode.h"
#include "app/focusring/RingView.h"
#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kTerminalSide = 30, kTerminalTop = 48, kTerminalBottom = 26;
constexpr double kPromptX = 10, kPromptY = 4;
// The second line's top follows from these: 9 + 5 + 6 = 20.
constexpr double kLineX = kPromptX + 16, kLineY = 9, kLineGap = 6, kLineHeight = 5;

std::shared_ptr<View> textLine(const char* name) {
  auto v = std::make_shared<View>();
  v->layer()->name = name;
  v->layer()->cornerRadius = 2.5;
  v->setBackgroundColor(DynamicColor::fixed(Color::white(1, 0.22)));
  return v;
}

}  // namespace

RingPreviewStrip::RingPreviewStrip(WidgetContext& ctx)
    : ctx_(ctx), terminal_(std::make_shared<View>()), line1_(textLine("line1")), line2_(textLine("line2")),
      prompt_(std::make_shared<Label>("❯")) {
  setFlipped(true);
  layer()->name = "previewStrip";
  layer()->cornerRadius = 8;
  setBackgroundColor(DynamicColor::fixed(Color::white(0, 0.18)));
  terminal_->setFlipped(true);
  terminal_->layer()->name = "previewPane";
  terminal_->layer()->cornerRadius = 6;
  terminal_->setBackgroundColor(DynamicColor::fixed(Color::white(0, 0.82)));
  prompt_->setFont(Theme::font(11, FontWeight::Bold));
  prompt_->setTextColor(colors::kGreen.withAlpha(0.85));
  prompt_->layer()->name = "prompt";
  terminal_->addSubview(prompt_);
  terminal_->addSubview(line1_);
  terminal_->addSubview(line2_);
  addSubview(terminal_);
}

double RingPreviewStrip::play(SessionStatus status, AppSettings::RingStyle style) {
  stop();
  // The ring's frame is computed from the terminal's, so that must be up to date before it is
  // read.
  layoutSubtreeIfNeeded();
  const AppSettings& s = ctx_.settings();
  // The ring view reaches 5 + 24 = 29 points past the terminal on each side: a terminal at 30, 48
  // gives a view at 1, 19.
  const double out = kRingOutset + kRingMargin;
  ring_ = std::make_shared<RingView>(
      ctx_, RingView::Setup{.frame = terminal_->frame().insetBy(-out, -out),
                           .margin = kRingMargin,
                           .accent = Status::accent(status, s),
                           .style = style,
                           .persistent = false,
                           .caption = {"Glimmerpod", L(s, "跳转标签预览", "caption preview"), BadgeMode::of(BadgeMode::Kind::vscode)},
                           .drawRing = true,
                           .suppressCaption = false});
  ring_->layer()->name = "previewRing";
  addSubview(ring_);
  return ring_->lifetime();
}

// Does nothing without a ring, so play() can call it first. The view leaves the tree before the
// pointer is dropped, as the tree would otherwise go on showing it.
void RingPreviewStrip::stop() {
  if (!ring_) return;
  ring_->removeFromSuperview();
  ring_.reset();
}

void RingPreviewStrip::layout() {
  View::layout();
  const Size size = bounds().size;
  // A strip narrower than both margins, 60 points, gives an empty terminal rather than a negative
  // width.
  const double tw = std::max(0.0, size.width - 2 * kTerminalSide);
  terminal_->setFrame(
      Rect::make(kTerminalSide, kTerminalTop, tw, std::max(0.0, size.height - kTerminalTop - kTerminalBottom)));
  const Size p = prompt_->intrinsicContentSize();
  prompt_->setFrame(Rect::make(kPromptX, kPromptY, p.width, p.height));
  // The lines' widths are shares of the terminal's: at 300 points they are 156 and 102 wide.
  line1_->setFrame(Rect::make(kLineX, kLineY, tw * 0.52, kLineHeight));
  line2_->setFrame(Rect::make(kLineX, kLineY + kLineHeight + kLineGap, tw * 0.34, kLineHeight));
}

}  // namespace gp
