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
  // Without a radius, the theme's card radius. `glows` is kept for owners;
  // the card looks the same either way.
  explicit GlassCard(WidgetContext& ctx, std::optional<double> radius = std::nullopt, bool glows = true);

  bool glows() const { return glows_; }
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  GlassCardLayers layers_;
  bool glows_;
};

}  // namespace gp
