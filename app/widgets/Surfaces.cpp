/*
 * Creates the backing views of themed surfaces. surfacePane picks the kind of view from the
 * theme's material at the time of the call, so an existing pane does not change kind with the
 * theme; its frosted variant gets its corner shape from roundedMask. OpaquePane fills itself once,
 * in its constructor.
 */
#include "app/widgets/Surfaces.h"

#include "app/settings/Theme.h"
#include "platform/graphics/Painter.h"

namespace gp {

std::shared_ptr<const Image> roundedMask(double r, double scale) {
  // Two corners plus one point to repeat between them: a radius of 10 gives a 21-point square.
  const double side = 2 * r + 1;
  Image image = Image::drawn({side, side}, scale, [&](Painter& p) {
    p.fill(Path::roundedRect(Rect::make(0, 0, side, side), r), Color::rgb(0, 0, 0));
  });
  image.setCapInsets({r, r, r, r});
  image.setResizingMode(ImageResizingMode::Tile);
  return std::make_shared<const Image>(std::move(image));
}

std::shared_ptr<View> surfacePane(const AppSettings& settings, VisualEffectMaterial material, double radius) {
  if (Theme::material(settings) == ThemeMaterial::clay) {
    auto pane = std::make_shared<View>();
    pane->layer()->cornerRadius = radius;
    pane->layer()->cornerCurve = CornerCurve::Continuous;
    return pane;
  }
  auto pane = std::make_shared<VisualEffectView>();
  pane->setMaterial(material);
  pane->setBlendingMode(VisualEffectBlending::WithinWindow);
  pane->setState(VisualEffectState::Active);
  pane->layer()->cornerRadius = radius;
  pane->layer()->cornerCurve = CornerCurve::Continuous;
  pane->layer()->masksToBounds = true;
  // With radius 0 there are no corners to cut, so no mask is built.
  if (radius > 0) pane->setMaskImage(roundedMask(radius, 2));
  return pane;
}

OpaquePane::OpaquePane(const AppSettings& settings, double radius) {
  layer()->cornerRadius = radius;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->masksToBounds = true;
  setBackgroundColor(Theme::baseFill(settings));
}

}  // namespace gp
