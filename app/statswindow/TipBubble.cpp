/*
 * Builds a hidden layer with a filled shape and a text layer inside, adds it to the host, and
 * updates both on each show. Callers get a fitting size from sizeFor and pass the placed frame to
 * show.
 */
#include "app/statswindow/TipBubble.h"

#include "app/settings/Theme.h"
#include "app/statswindow/StatsColors.h"
#include "platform/ui/SystemColors.h"

namespace gp {

TipBubble::TipBubble(Layer& host)
    : tip_(Layer::create()), fill_(ShapeLayer::create()), text_(charttext::make("tipText")) {
  tip_->name = "tip";
  tip_->hidden = true;
  fill_->name = "tipFill";
  fill_->anchorPoint = {0, 0};
  tip_->addSublayer(fill_);
  tip_->addSublayer(text_);
  host.addSublayer(tip_);
}

FontDescriptor TipBubble::font() { return Theme::font(10, FontWeight::Medium); }

Size TipBubble::sizeFor(const std::string& text, double padY) {
  const Size t = charttext::measure(text, font());
  return {t.width + 2 * kPadX, t.height + 2 * padY};
}

void TipBubble::show(const std::string& text, const Rect& frame, double fillAlpha, const AppSettings& settings,
                     Appearance appearance) {
  tip_->hidden = false;
  tip_->setFrame(frame);
  // The sublayers use the tip's own coordinates, so the box leaves out the frame's origin.
  const Rect box = Rect::ofSize(frame.size);
  fill_->setFrame(box);
  fill_->path = Path::roundedRect(box, kRadius);
  // Colours are resolved for one appearance here, so a changed appearance needs another show.
  fill_->fillColor = statscolors::kBubbleFill.resolve(appearance).withAlpha(fillAlpha);
  fill_->strokeColor = Theme::hairline(settings).resolve(appearance);
  fill_->lineWidth = 1;
  const Size t = charttext::set(*text_, text, font(), colors::kLabel, appearance);
  text_->position = {kPadX, (frame.size.height - t.height) / 2};
}

}  // namespace gp
