/*
 * Shows a percentage as plain text followed by a pill with the remainder, all placed by hand in
 * updateLayer. The intrinsic width is measured from the same texts, fonts and gaps as the drawing
 * uses, so a change to one must be made in the other.
 */
#include "app/statswindow/QuotaCaption.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/statswindow/StatsColors.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

FontDescriptor usedFont() { return Theme::font(10.5); }
FontDescriptor pillFont() { return Theme::rounded(10.5, FontWeight::Bold); }

}  // namespace

QuotaCaption::QuotaCaption(WidgetContext& ctx)
    : ctx_(ctx), usedLayer_(charttext::make("used")), pill_(Layer::create()), pillText_(charttext::make("left")) {
  layer()->name = "quotaCaption";
  pill_->name = "pill";
  pill_->anchorPoint = {0, 0};
  // Half the height rounds the ends fully into a capsule.
  pill_->cornerRadius = kPillHeight / 2;
  pill_->borderWidth = 1;
  layer()->addSublayer(usedLayer_);
  // The pill is added before its text so that the text lies on top.
  layer()->addSublayer(pill_);
  layer()->addSublayer(pillText_);
}

void QuotaCaption::configure(std::optional<std::int64_t> usedPct) {
  used_ = usedPct;
  // The width follows the texts, so a new percentage can change it as well as the picture.
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

// Reads the percentage unchecked, as leftText does; callers return early when there is none.
std::string QuotaCaption::usedText() const {
  const std::string n = std::to_string(*used_);
  return L(ctx_.settings(), "已用 " + n + "%", "Used " + n + "%");
}

std::string QuotaCaption::leftText() const {
  // Above 100 the remainder stops at 0 while the used text keeps the real figure: 120 reads as
  // 120% used and 0% left.
  const std::string m = std::to_string(std::max<std::int64_t>(0, 100 - *used_));
  return L(ctx_.settings(), "剩 " + m + "%", m + "% left");
}

Size QuotaCaption::intrinsicContentSize() const {
  if (!used_) return {0, kPillHeight};
  return {charttext::measure(usedText(), usedFont()).width + kGap + charttext::measure(leftText(), pillFont()).width +
              2 * kPillPadX,
          kPillHeight};
}

void QuotaCaption::updateLayer() {
  for (Layer* l : {static_cast<Layer*>(usedLayer_.get()), pill_.get(), static_cast<Layer*>(pillText_.get())})
    l->hidden = !used_;
  if (!used_) return;
  const Appearance look = effectiveAppearance();
  const double mid = bounds().size.height / 2;
  const Size used = charttext::set(*usedLayer_, usedText(), usedFont(), colors::kSecondaryLabel, look);
  usedLayer_->position = {0, mid - used.height / 2};
  const Size left =
      charttext::set(*pillText_, leftText(), pillFont(), DynamicColor::fixed(statscolors::kViolet), look);
  // The pill follows the measured text: a used text 60 wide puts it at 67, and a left text of 50
  // makes it 66 wide with its text at 75. It ends at 133, the intrinsic width.
  const double pillX = used.width + kGap;
  pill_->setFrame(Rect::make(pillX, mid - kPillHeight / 2, left.width + 2 * kPillPadX, kPillHeight));
  pill_->backgroundColor = statscolors::kViolet.withAlpha(0.14);
  pill_->borderColor = statscolors::kViolet.withAlpha(0.3);
  pillText_->position = {pillX + kPillPadX, mid - left.height / 2};
}

}  // namespace gp
