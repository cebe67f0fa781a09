#include "app/widgets/GlassCard.h"

#include "app/settings/Theme.h"

namespace gp {

GlassCard::GlassCard(WidgetContext& ctx, std::optional<double> radius, bool glows)
    : ctx_(ctx), layers_(layer(), radius.value_or(Theme::card(ctx.settings()))), glows_(glows) {
  setNeedsLayout();
  apply(false);
}

void GlassCard::apply(bool) { layers_.apply(ctx_.settings(), effectiveAppearance()); }

void GlassCard::layout() {
  View::layout();
  layers_.layout(bounds().size);
}

void GlassCard::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  apply(false);
}

}  // namespace gp
