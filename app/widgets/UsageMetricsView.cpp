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
  pctCapsule_->configure(columns_.capsule ? pct : -1);
  modelChip_->configure(columns_.showModel ? model : std::string());
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void UsageMetricsView::layout() {
  View::layout();
  const Size size = bounds().size;
  const auto centred = [&](View& v, double x, double w) {
    const double h = std::max(0.0, v.intrinsicContentSize().height);
    v.setFrame(Rect::make(x, (size.height - h) / 2, std::max(0.0, w), h));
  };
  const double pctW = pctCapsule_->intrinsicContentSize().width;
  const double modelW = modelChip_->intrinsicContentSize().width;
  double metaW = metaLabel_->intrinsicContentSize().width;
  // The fixed columns hold unless a longer text pushes them right; the text
  // gives way first when even that leaves the chips beyond the trailing edge.
  MetricsColumns::Placement p = columns_.place(metaW, pctW);
  const double overflow = std::max(p.modelX + modelW, p.pctX + pctW) - size.width;
  if (overflow > 0 && metaW > 0) {
    metaW = std::max(0.0, metaW - overflow);
    p = columns_.place(metaW, pctW);
  }
  centred(*metaLabel_, 0, std::min(metaW, size.width));
  centred(*pctCapsule_, p.pctX, std::min(pctW, size.width - p.pctX));
  centred(*modelChip_, p.modelX, std::min(modelW, size.width - p.modelX));
}

}  // namespace gp
