#pragma once
// The small rounded tile that names a project, a session's host or a status
// group: a 26-point square with a diagonal two-colour gradient and one glyph
// (letters, a symbol, an emoji, or a picture that fills it). A group header
// shows one per group and drags its group by it; toasts and the hidden
// projects list show one too. The pointer shows an open hand over it.
//
// configure() with the mode shown already does nothing, so a list that
// configures every header on each reload costs nothing for an unchanged
// tile; a status colour the user changes reaches the tile only with a
// different mode. The gradient's colours are those of the recipe taken at
// configure(), resolved for the appearance the tile is displayed in.
#include <memory>
#include <optional>

#include "app/core/model/BadgeMode.h"
#include "app/settings/CustomIcon.h"
#include "app/widgets/LogoBadgeRecipe.h"
#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class LogoBadge : public View {
 public:
  using Mode = BadgeMode;
  using Recipe = LogoBadgeRecipe;

  static constexpr double kSide = 26;
  static constexpr double kRadius = 7;
  static constexpr double kSymbolSize = 12;

  explicit LogoBadge(WidgetContext& ctx);

  void configure(const Mode& mode);
  const std::optional<Mode>& mode() const { return mode_; }

  // The colours and glyph of a mode (the ring caption draws a tile from it).
  static Recipe recipe(const Mode& mode, const AppSettings& settings) {
    return Recipe::forMode(mode, settings);
  }
  // An emoji icon is `custom`, a picture `image`.
  static Mode mode(const CustomIcon& icon) { return BadgeMode::forIcon(icon); }

  Size intrinsicContentSize() const override { return {kSide, kSide}; }
  void layout() override;
  void updateLayer() override;
  void resetCursorRects() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<GradientLayer> gradient_;
  std::shared_ptr<Label> monogram_;
  std::shared_ptr<SymbolView> icon_;
  std::shared_ptr<Label> emoji_;
  std::shared_ptr<ImageView> photo_;
  std::optional<Mode> mode_;
  std::vector<DynamicColor> colors_;
};

}  // namespace gp
