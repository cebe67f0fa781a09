/*
 * Places a text and two chips in columns taken from the display settings. configure() rereads the
 * columns, hands each part its content and asks for a new layout; measuring and layout() then work
 * from the parts' own intrinsic widths. Both depend on columns_ and freeMeta_, so these are set
 * together with the content they belong to.
 */
#include "app/widgets/UsageMetricsView.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

UsageMetricsView::UsageMetricsView(WidgetContext& ctx)
    : View(Rect::make(0, 0, 0, kHeight)), metaLabel_(std::make_shared<Label>()),
      pctCapsule_(std::make_shared<PctCapsule>(ctx.settings())),
      modelChip_(std::make_shared<ModelChip>(ctx.settings())), settings_(ctx.settings()),
      columns_(MetricsColumns::from(ctx.settings())) {
  metaLabel_->setFont(Theme::rounded(10.5, FontWeight::Medium));
  metaLabel_->setTextColor(colors::kTertiaryLabel);
  metaLabel_->setTruncation(TruncationMode::Tail);
  metaLabel_->setMaximumNumberOfLines(1);
  metaLabel_->layer()->name = "meta";
  pctCapsule_->layer()->name = "pct";
  modelChip_->layer()->name = "model";
  addSubview(metaLabel_);
  addSubview(pctCapsule_);
  addSubview(modelChip_);
}

void UsageMetricsView::configure(const AttributedString& meta, int pct, const std::string& model,
                                 bool freeMeta) {
  columns_ = MetricsColumns::from(settings_);
  freeMeta_ = freeMeta;
  metaLabel_->setAttributedText(meta);
  // A capsule switched off in the settings is passed as -1, the same value as an unknown
  // percentage; the model chip likewise gets an empty name. The parts stay subviews throughout,
  // and only their content changes.
  pctCapsule_->configure(columns_.capsule ? pct : -1);
  modelChip_->configure(columns_.showModel ? model : std::string());
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size UsageMetricsView::intrinsicContentSize() const {
  const double metaW = metaLabel_->intrinsicContentSize().width;
  const double pctW = pctCapsule_->intrinsicContentSize().width;
  const double modelW = modelChip_->intrinsicContentSize().width;
  // The larger of the two widths wins: with columns 150 wide, parts ending at 120 still ask for
  // 150, which keeps rows alike, while parts ending at 180 ask for 180.
  const double natural = MetricsColumns::end(columns_.place(metaW, pctW), metaW, pctW, modelW);
  return {std::max(columns_.width(freeMeta_), natural), kHeight};
}

void UsageMetricsView::layout() {
  View::layout();
  const Size size = bounds().size;
  // Centres a part vertically at its own height and holds negative sizes at 0, so a part never
  // gets a frame of negative width or height.
  const auto centred = [&](View& v, double x, double w) {
    const double h = std::max(0.0, v.intrinsicContentSize().height);
    v.setFrame(Rect::make(x, (size.height - h) / 2, std::max(0.0, w), h));
  };
  const double pctW = pctCapsule_->intrinsicContentSize().width;
  const double modelW = modelChip_->intrinsicContentSize().width;
  const double metaW = metaLabel_->intrinsicContentSize().width;
  // The fixed columns hold while they fit; short of room the chips slide
  // toward the figures, then the model chip and the capsule go. The figures
  // are cut only where they alone are wider than the view.
  const MetricsColumns::Placement p = columns_.fit(metaW, pctW, modelW, size.width);
  // Text 90 wide in a view of 70 gets a frame of 70 and is cut at its tail; in a wider view it
  // keeps its own 90.
  centred(*metaLabel_, 0, std::min(metaW, size.width));
  centred(*pctCapsule_, p.pctX, p.showPct ? pctW : 0);
  centred(*modelChip_, p.modelX, p.showModel ? modelW : 0);
  // Set on every pass in both directions, so a chip dropped for lack of room comes back once the
  // view is wide enough.
  pctCapsule_->setHidden(!p.showPct);
  modelChip_->setHidden(!p.showModel);
}

}  // namespace gp
