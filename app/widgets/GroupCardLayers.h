#pragma once
// The layers of one slice of a grouped card, built from plain values: six
// decoration layers (glow, fill, band, rim, border, divider) in the host
// layer, each anchored at its origin so the lift transform can scale them
// about any centre, while the host itself carries the drop shadow.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/settings/Shadow.h"
#include "app/widgets/LayerWriter.h"
#include "app/widgets/SliceGeometry.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {

// The colours and shadow of a slice for one appearance.
struct GroupCardLook {
  Color fill;
  Color border;
  Color divider;
  Color bandTop;
  Color bandBottom;
  std::optional<ShadowSpec> shadowSpec;  // none in a hairline theme; raised while lifted
  Appearance appearance = Appearance::Light;

  static GroupCardLook make(const SliceState& s, SessionStatus status,
                            const AppSettings& settings, Appearance appearance);
};

class GroupCardLayers {
 public:
  // Adds the decoration layers ("glow", "fill", "band", "rim", "border",
  // "divider") to `host`.
  GroupCardLayers(std::shared_ptr<Layer> host, double radius);

  // Shows `state` at `size` in `look`: frames and corner radii at once;
  // colours, outline, shadows and the lift at once or through `writer`.
  void apply(const SliceState& state, Size size, const GroupCardLook& look, LayerWriter& writer);

 private:
  std::vector<std::shared_ptr<Layer>> decorationLayers() const;
  void place(Size size);
  void refreshShadowGeometry(const SliceState& state, Size size);
  std::vector<std::shared_ptr<Layer>> roundedLayers() const;  // fill, band and glow

  std::shared_ptr<Layer> host_;
  double radius_;
  std::optional<ShadowSpec> spec_;  // of the last apply
  std::shared_ptr<Layer> glow_, fill_, rim_;
  std::shared_ptr<GradientLayer> band_;
  std::shared_ptr<ShapeLayer> border_, divider_;
};

}  // namespace gp
