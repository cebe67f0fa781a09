/*
 * Builds the small square layer tree of a session's badge. LogoBadge::recipe turns the mode and
 * the settings into colours and optional contents. The gradient goes on the tile first, then the
 * first content found is used, in the order picture, monogram, symbol, emoji. Glyph sizes and the
 * corner radius are fractions of the side, so the badge keeps its proportions at each size.
 */
#include "app/focusring/RingBadgeLayer.h"

#include <cmath>

#include "app/settings/Theme.h"
#include "app/widgets/LogoBadge.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/SymbolCatalog.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {

// A line of white text centred on the tile.
std::shared_ptr<Layer> centredText(const std::string& text, const FontDescriptor& font, double side) {
  auto t = TextLayer::create();
  t->name = "glyph";
  t->string = text;
  t->font = font;
  t->foregroundColor = Color::white(1);
  const Size size = measureText(text, font).size;
  // The origin alone is rounded; the size stays as measured so that no text is cut. With a side of
  // 15 and text 9.4 wide, x is 2.8 and becomes 3.
  t->setFrame(Rect::make(std::round((side - size.width) / 2), std::round((side - size.height) / 2), size.width,
                         size.height));
  return t;
}

}  // namespace

std::shared_ptr<Layer> ringBadgeLayer(const BadgeMode& mode, double side, double scale,
                                      const AppSettings& settings, RingPaints& paints) {
  const LogoBadge::Recipe recipe = LogoBadge::recipe(mode, settings);
  auto tile = GradientLayer::create();
  tile->name = "badge";
  tile->setFrame(Rect::make(0, 0, side, side));
  tile->cornerRadius = 0.27 * side;
  tile->cornerCurve = CornerCurve::Continuous;
  tile->startPoint = {0.1, 0.95};
  tile->endPoint = {0.9, 0.05};
  tile->contentsScale = scale;
  paints.gradient(tile, recipe.colors);

  if (recipe.image) {
    tile->contents = recipe.image;
    tile->contentsGravity = ContentsGravity::ResizeAspectFill;
    // Aspect fill lets a picture that is not square reach past the tile, so it is clipped to the
    // rounded outline.
    tile->masksToBounds = true;
  } else if (recipe.monogram) {
    tile->addSublayer(centredText(*recipe.monogram, Theme::rounded(0.42 * side, FontWeight::Heavy), side));
  } else if (recipe.symbol) {
    auto image = SymbolCatalog::standard().image(*recipe.symbol, {0.48 * side, FontWeight::Bold}, scale,
                                                 Color::white(1));
    if (image) {
      auto glyph = Layer::create();
      glyph->name = "glyph";
      glyph->setFrame(Rect::make(0, 0, side, side));
      glyph->contents = std::make_shared<const Image>(std::move(*image));
      glyph->contentsGravity = ContentsGravity::Center;
      // Must match the scale the symbol was drawn at, since Center gravity keeps the image's own
      // size: at scale 2, 14 pixels take 7 points.
      glyph->contentsScale = scale;
      tile->addSublayer(glyph);
    }
  } else if (recipe.emoji) {
    tile->addSublayer(centredText(*recipe.emoji, Theme::font(0.6 * side), side));
  }
  return tile;
}

}  // namespace gp
