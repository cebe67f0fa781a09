/*
 * Turns a slice's state into colours and a shadow, then writes them to a fixed stack of layers
 * inside the host. GroupCardLook::make picks and resolves the colours without touching a layer.
 * GroupCardLayers::apply first sets frames, corners, paths and shadow shapes directly, then passes
 * colours, the lift transform and the host's shadow opacity to the writer, which may animate them.
 * Hairline themes and shadow themes part ways near the end of apply, depending on whether the look
 * has a shadow.
 */
#include "app/widgets/GroupCardLayers.h"

#include "app/settings/ColorFunctions.h"
#include "app/settings/LayerShadow.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/graphics/AnimationKeyPaths.h"

namespace gp {

// Starts from the resting fill and replaces it only for a lift that concerns this slice. A group
// lift recolours the header band, or a slice whose group role is top; with a middle role, for
// example, a row keeps its resting fill although it still moves with the group.
GroupCardLook GroupCardLook::make(const SliceState& s, SessionStatus status,
                                  const AppSettings& settings, Appearance appearance) {
  const ThemePalette& p = Theme::current(settings).palette;
  const DynamicColor base = s.nested ? p.agentSegmentFill : p.cardFill;
  DynamicColor fill = base;
  if (s.lift == HoverLift::card) {
    // A nested slice floats as far as the card fill does.
    fill = s.nested ? themeShifted(p.agentSegmentFill, p.cardFill, p.cardFloat) : p.cardFloat;
  } else if (s.lift == HoverLift::group &&
             (s.isBand || (s.groupRole && *s.groupRole == SliceRole::top))) {
    fill = p.cardFillHover;
  }
  GroupCardLook look;
  look.appearance = appearance;
  look.fill = fill.resolve(appearance);
  look.border = (s.lift == HoverLift::card ? p.hairlineHover : p.hairline).resolve(appearance);
  look.divider = (s.seamTop ? p.agentSeam : p.divider).resolve(appearance);
  if (s.isBand) {
    // The accent band reacts to either kind of lift, whereas the border colour changes for a card
    // lift only.
    const auto a = Theme::bandAlphas(isDark(appearance), s.lift != HoverLift::none, settings);
    const DynamicColor accent = Status::accent(status, settings);
    look.bandTop = accent.withAlpha(a.top).resolve(appearance);
    look.bandBottom = accent.withAlpha(a.bottom).resolve(appearance);
  } else {
    look.bandTop = look.bandBottom = Color::clear();
  }
  look.shadowSpec = Theme::shadow(appearance, settings);
  // Raised for a card lift and a group lift alike; in a hairline theme there is no spec to raise.
  if (look.shadowSpec && s.lift != HoverLift::none) look.shadowSpec = look.shadowSpec->raised();
  return look;
}

GroupCardLayers::GroupCardLayers(std::shared_ptr<Layer> host, double radius)
    : host_(std::move(host)), radius_(radius), glow_(Layer::create()), fill_(Layer::create()),
      rim_(Layer::create()), band_(GradientLayer::create()), border_(ShapeLayer::create()),
      divider_(ShapeLayer::create()) {
  glow_->name = "glow";
  fill_->name = "fill";
  band_->name = "band";
  rim_->name = "rim";
  border_->name = "border";
  divider_->name = "divider";
  fill_->masksToBounds = true;
  band_->masksToBounds = true;
  for (const auto& l : roundedLayers()) l->cornerCurve = CornerCurve::Continuous;
  // The gradient runs from y 1 down to y 0, so the first colour, bandTop, lies at the upper edge:
  // y grows upwards in these layers, as the rim's frame in place() also assumes.
  band_->startPoint = {0.5, 1};
  band_->endPoint = {0.5, 0};
  border_->fillColor = Color::clear();
  border_->lineWidth = 1;
  divider_->fillColor = Color::clear();
  divider_->lineWidth = 1;
  // The order of decorationLayers() is the stacking order, with the glow at the back and the
  // divider in front. The anchor at the origin is what the lift transform is computed for.
  for (const auto& l : decorationLayers()) {
    l->anchorPoint = {0, 0};
    host_->addSublayer(l);
  }
  host_->shadowColor = Color::rgb(0, 0, 0);
  // No shadow shows until apply sets an opacity.
  host_->shadowOpacity = 0;
}

std::vector<std::shared_ptr<Layer>> GroupCardLayers::decorationLayers() const {
  return {glow_, fill_, band_, rim_, border_, divider_};
}

std::vector<std::shared_ptr<Layer>> GroupCardLayers::roundedLayers() const {
  return {fill_, band_, glow_};
}

void GroupCardLayers::place(Size size) {
  // The frame of an untransformed layer; the lift is applied with the colours.
  const Rect bounds = Rect::ofSize(size);
  for (const auto& l : decorationLayers())
    if (l != rim_) l->setFrame(bounds);
  for (const auto& l : roundedLayers()) l->cornerRadius = radius_;
  // The rim is inset by the radius at both ends to stay clear of the rounded corners: at radius 10
  // and width 300 it starts at 10 and is 280 wide. A slice narrower than two radii gets width 0,
  // not a negative one.
  rim_->setFrame(Rect::make(radius_, size.height - 1, std::max(0.0, size.width - 2 * radius_), 1));
}

// Reads spec_, so apply must store the new spec before calling this. In a shadow theme, a slice
// that doesn't cast a shadow loses its path. In a hairline theme at rest the old path is left
// alone, so that a shadow still fading out after a drop keeps its shape.
void GroupCardLayers::refreshShadowGeometry(const SliceState& state, Size size) {
  if (spec_) {
    host_->shadowPath = state.castsDrop()
                            ? SliceGeometry::clayShadowPath(state, size, radius_, spec_->drop)
                            : std::nullopt;
    glow_->shadowPath = spec_->counterGlow && state.castsGlow()
                            ? SliceGeometry::clayShadowPath(state, size, radius_, *spec_->counterGlow)
                            : std::nullopt;
  } else if (state.lift != HoverLift::none) {
    host_->shadowPath = SliceGeometry::liftShadowPath(state, size, radius_);
  }
}

void GroupCardLayers::apply(const SliceState& state, Size size, const GroupCardLook& look, LayerWriter& writer) {
  place(size);
  spec_ = look.shadowSpec;
  const bool shadowTheme = look.shadowSpec.has_value();
  const bool cardLift = state.lift == HoverLift::card;
  // Shapes and masks change at once, whatever the writer does.
  const CornerMask corners = cardLift ? kAllCorners : SliceGeometry::roundedCorners(state.role);
  for (const auto& l : roundedLayers()) l->maskedCorners = corners;
  border_->path = SliceGeometry::slicePath(state, size, radius_, shadowTheme);
  divider_->path = SliceGeometry::dividerPath(state, size);
  refreshShadowGeometry(state, size);
  if (!shadowTheme && state.lift != HoverLift::none) {
    // The result is read without a check, so hairlineLift has to give a value for every lift other
    // than none.
    const auto hl = SliceGeometry::hairlineLift(state);
    host_->shadowOffset = hl->offset;
    host_->shadowRadius = hl->blur;
  }

  writer.set(fill_, keypath::kBackgroundColor, look.fill);
  writer.set(band_, keypath::kColors, std::vector<Color>{look.bandTop, look.bandBottom});
  // In a shadow theme the outline is clear at rest and appears only on a card lift; a hairline
  // theme draws it at all times.
  writer.set(border_, keypath::kStrokeColor, shadowTheme && !cardLift ? Color::clear() : look.border);
  writer.set(divider_, keypath::kStrokeColor, look.divider);
  const AffineTransform lift = SliceGeometry::liftTransform(state, size);
  // Every decoration layer gets the same transform, so the slice's parts move as one. The host is
  // left out and keeps its own geometry.
  for (const auto& l : decorationLayers()) writer.set(l, keypath::kTransform, lift);

  if (!shadowTheme) {
    // Clears what an earlier apply in a shadow theme may have left on the glow and the rim. The
    // return is needed because the code below reads the spec, which is empty here.
    glow_->shadowOpacity = 0;
    rim_->hidden = true;
    writer.set(host_, keypath::kShadowOpacity, SliceGeometry::hairlineLiftOpacity(state, isDark(look.appearance)));
    return;
  }
  const ShadowSpec& shadowSpec = *look.shadowSpec;
  if (state.castsDrop()) {
    host_->shadowColor = shadowSpec.drop.color.resolve(look.appearance);
    host_->shadowOffset = shadowSpec.drop.offset;
    host_->shadowRadius = shadowSpec.drop.blur;
    writer.set(host_, keypath::kShadowOpacity, static_cast<double>(shadowSpec.drop.opacity));
  } else {
    // Only the opacity goes through the writer; the shadow's colour, offset and radius are set
    // directly and keep their last values here.
    writer.set(host_, keypath::kShadowOpacity, 0.0);
  }
  if (shadowSpec.counterGlow && state.castsGlow()) {
    applyShadowLobe(*glow_, *shadowSpec.counterGlow, look.appearance);
  } else {
    glow_->shadowOpacity = 0;
  }
  if (shadowSpec.rimHighlight) {
    rim_->backgroundColor = shadowSpec.rimHighlight->resolve(look.appearance);
    // Only the slice that forms the upper edge of the card carries the rim.
    rim_->hidden = !(state.role == SliceRole::solo || state.role == SliceRole::top);
  } else {
    rim_->hidden = true;
  }
}

}  // namespace gp
