/*
 * Lends its own layer to the card layers and repaints them at each display. The radius is fixed at
 * construction.
 */
#include "app/widgets/GlassCard.h"

#include "app/settings/Theme.h"

namespace gp {

GlassCard::GlassCard(WidgetContext& ctx, std::optional<double> radius, bool /*glows*/)
    : ctx_(ctx), layers_(layer(), radius.value_or(Theme::card(ctx.settings()))) {}

void GlassCard::updateLayer() { layers_.apply(bounds().size, ctx_.settings(), effectiveAppearance()); }

}  // namespace gp
