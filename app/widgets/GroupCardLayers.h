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

  static GroupCardLook make(const SliceState& s, const std::string& status,
                            const AppSettings& settings, Appearance appearance);
};

class GroupCardLayers {
 public:
  GroupCardLayers(std::shared_ptr<Layer> host, double radius);

  const std::shared_ptr<Layer>& host() const { return host_; }
  const std::shared_ptr<Layer>& glow() const { return glow_; }
  const std::shared_ptr<Layer>& fill() const { return fill_; }
  const std::shared_ptr<GradientLayer>& band() const { return band_; }
  const std::shared_ptr<Layer>& rim() const { return rim_; }
  const std::shared_ptr<ShapeLayer>& border() const { return border_; }
  const std::shared_ptr<ShapeLayer>& divider() const { return divider_; }
  std::vector<std::shared_ptr<Layer>> decorationLayers() const;
  double radius() const { return radius_; }

  SliceState state;

  // Frames, corner radii, paths and shadow shapes for the host's size, with
  // the shadow of the last apply.
  void layout(Size size);
  // Colours, outline, shadows and lift, at once or through `writer`.
  void apply(Size size, const GroupCardLook& look, LayerWriter& writer);

 private:
  void refreshShadowGeometry(Size size);
  std::vector<std::shared_ptr<Layer>> roundedLayers() const;  // fill, band and glow

  std::shared_ptr<Layer> host_;
  double radius_;
  std::optional<ShadowSpec> spec_;  // of the last apply
  std::shared_ptr<Layer> glow_, fill_, rim_;
  std::shared_ptr<GradientLayer> band_;
  std::shared_ptr<ShapeLayer> border_, divider_;
};

}  // namespace gp
