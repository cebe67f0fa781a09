#pragma once
// The plain themed card behind the settings sections, the statistics cards,
// the theme chooser and the live preview: a rounded fill with a hairline
// border or the theme's shadow. Owners add their content as subviews.
#include <optional>

#include "app/widgets/GlassCardLayers.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class GlassCard : public View {
 public:
  // Without a radius, the theme's card radius. Owners may ask for a glowing
  // card; every card looks the same, so the flag changes nothing.
  explicit GlassCard(WidgetContext& ctx, std::optional<double> radius = std::nullopt, bool glows = true);

  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  GlassCardLayers layers_;
};

}  // namespace gp
