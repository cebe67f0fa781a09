// Group card slices and plain cards: colours, outlines, shadows and lifts
// per theme and appearance, read from the layer tree.
#include <gtest/gtest.h>

#include "app/settings/ColorFunctions.h"
#include "app/widgets/GlassCardLayers.h"
#include "app/widgets/GroupCardLayers.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/ShapeLayer.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

// Tests get a finished slice from slice(), change or read it, and look at the resulting layers
// directly. Colours are compared with the current theme's palette, so a test that switches theme
// must do so before it builds its slices.
class CardLayersTest : public test::WidgetFixture {
 protected:
  // A slice's layers, read from the tree by name.
  struct Slice {
    // Members are initialised in the order they are declared, and card is built on host, so host
    // must stay first. The 12 is the corner size that the rim and outline numbers below rest on.
    std::shared_ptr<Layer> host = Layer::create();
    GroupCardLayers card{host, 12};
    SliceState state;
    // Looks the layer up at each call, so nothing stale is held after another apply.
    std::shared_ptr<Layer> named(const char* name) const { return host->sublayerNamed(name); }
    std::shared_ptr<Layer> glow() const { return named("glow"); }
    std::shared_ptr<Layer> fill() const { return named("fill"); }
    std::shared_ptr<Layer> rim() const { return named("rim"); }
    // The static casts here and below aren't checked at run time. They hold only while the names
    // "band", "border" and "divider" belong to layers of these types.
    std::shared_ptr<GradientLayer> band() const { return std::static_pointer_cast<GradientLayer>(named("band")); }
    std::shared_ptr<ShapeLayer> border() const { return std::static_pointer_cast<ShapeLayer>(named("border")); }
    std::shared_ptr<ShapeLayer> divider() const { return std::static_pointer_cast<ShapeLayer>(named("divider")); }
  };

  // Builds a new slice each time and derives its look from the settings as they are at this
  // moment. A later change of theme or user colour needs another call to show.
  std::unique_ptr<Slice> slice(const SliceState& s, Appearance a, SessionStatus status = St::idle) {
    auto out = std::make_unique<Slice>();
    out->state = s;
    // Without transactions and a duration the writer sets values at once, so the tests can read
    // them with no settle or advance.
    LayerWriter instant;
    out->card.apply(s, size, GroupCardLook::make(s, status, settings, a), instant);
    return out;
  }

  // Follows the theme in force at the call: after useTheme it gives the new theme's colours.
  const ThemePalette& palette() { return settings.currentTheme().palette; }
  Size size{300, 64};
};

// Fields not named here keep their SliceState defaults; tests set nesting, bands and seams on the
// returned copy.
SliceState role(SliceRole r, HoverLift lift = HoverLift::none) {
  SliceState s;
  s.role = r;
  s.lift = lift;
  return s;
}

TEST_F(CardLayersTest, DecorationLayersInOrderAnchoredAtTheirOrigin) {
  auto s = slice(role(SliceRole::solo), Appearance::Light);
  EXPECT_EQ(test::sublayerNames(*s->host),
            (std::vector<std::string>{"glow", "fill", "band", "rim", "border", "divider"}));
  // With the anchor at the origin, a transform doesn't turn about the middle by itself. The lift
  // therefore has to carry its own centre, as the scale about {150, 32} further down does.
  for (const auto& l : s->host->sublayers()) EXPECT_EQ(l->anchorPoint, (Point{0, 0}));
  EXPECT_EQ(s->fill()->frame(), Rect::make(0, 0, 300, 64));
  // The rim is a one-point strip on the top edge, where y is largest: y = 64 - 1 = 63. It stops
  // short of both rounded corners, so its width is 300 - 2 × 12 = 276.
  EXPECT_EQ(s->rim()->frame(), Rect::make(12, 63, 276, 1));
  EXPECT_TRUE(s->fill()->masksToBounds);
}

TEST_F(CardLayersTest, FillsPerLiftAndNesting) {
  struct Case { SliceState s; Appearance a; DynamicColor expect; const char* name; };
  SliceState nested = role(SliceRole::middle);
  nested.nested = true;
  SliceState nestedCard = nested;
  nestedCard.lift = HoverLift::card;
  // Both group cases have the role middle; they differ only in groupRole. That field decides the
  // fill under a group lift: the group's top slice takes the hover fill and a middle one keeps the
  // plain fill.
  SliceState groupTop = role(SliceRole::middle, HoverLift::group);
  groupTop.groupRole = SliceRole::top;
  SliceState groupMiddle = groupTop;
  groupMiddle.groupRole = SliceRole::middle;
  // A band takes the hover fill under a group lift without any groupRole being set.
  SliceState band = role(SliceRole::top, HoverLift::group);
  band.isBand = true;
  const ThemePalette p = palette();
  // Nesting and lift combine: a nested slice has its own fill at rest, and when lifted its colour
  // comes from themeShifted over three palette entries instead of being plain cardFloat.
  const Case cases[] = {
      {role(SliceRole::solo), Appearance::Light, p.cardFill, "plain"},
      {nested, Appearance::Dark, p.agentSegmentFill, "nested"},
      {role(SliceRole::bottom, HoverLift::card), Appearance::Dark, p.cardFloat, "card lift"},
      {nestedCard, Appearance::Light, themeShifted(p.agentSegmentFill, p.cardFill, p.cardFloat),
       "nested card lift"},
      {groupTop, Appearance::Light, p.cardFillHover, "group lift, top"},
      {groupMiddle, Appearance::Light, p.cardFill, "group lift, middle"},
      {band, Appearance::Dark, p.cardFillHover, "group lift, band"},
  };
  for (const Case& c : cases) {
    auto s = slice(c.s, c.a);
    EXPECT_EQ(s->fill()->backgroundColor, c.expect.resolve(c.a)) << c.name;
  }
}

TEST_F(CardLayersTest, HairlineThemeOutlinesAndShadows) {
  // The default theme edges its cards with hairlines.
  auto plain = slice(role(SliceRole::top), Appearance::Dark);
  EXPECT_EQ(plain->border()->strokeColor, palette().hairline.dark);
  EXPECT_EQ(plain->host->shadowOpacity, 0);
  EXPECT_TRUE(plain->rim()->hidden);
  // A top slice rounds just the two corners at the larger y, since its lower edge meets the next
  // slice.
  EXPECT_EQ(plain->fill()->maskedCorners, kCornerMinXMaxY | kCornerMaxXMaxY);

  // A middle slice lifted as a card stops being part of a stack: it rounds every corner and gets a
  // closed outline, although its role is still middle.
  auto lifted = slice(role(SliceRole::middle, HoverLift::card), Appearance::Dark);
  EXPECT_EQ(lifted->border()->strokeColor, palette().hairlineHover.dark);
  EXPECT_EQ(lifted->host->shadowOpacity, 0.45);
  EXPECT_EQ(lifted->host->shadowOffset, (Size{0, -6}));
  EXPECT_EQ(lifted->host->shadowRadius, 22);
  EXPECT_EQ(lifted->fill()->maskedCorners, kAllCorners);
  // The path lies half a point inside each edge: 300 - 1 = 299 and 64 - 1 = 63.
  EXPECT_EQ(lifted->border()->path.bounds(), Rect::make(0.5, 0.5, 299, 63));  // full outline
  // Scaling about the centre of the 300 by 64 slice grows it evenly: the width becomes 305.4,
  // which is 2.7 more on either side.
  EXPECT_EQ(lifted->fill()->transform,
            AffineTransform::scale(1.018, 1.018, {150, 32}));

  auto light = slice(role(SliceRole::middle, HoverLift::card), Appearance::Light);
  // In this theme the lift shadow belongs to the dark appearance; the same lift in light casts
  // none.
  EXPECT_EQ(light->host->shadowOpacity, 0);

  SliceState group = role(SliceRole::bottom, HoverLift::group);
  auto g = slice(group, Appearance::Dark);  // no centre: untransformed
  EXPECT_TRUE(g->fill()->transform.isIdentity());
  EXPECT_EQ(g->host->shadowOpacity, 0.38);
  EXPECT_EQ(g->host->shadowOffset, (Size{0, -7}));
}

TEST_F(CardLayersTest, ShadowThemeCastsItsShareOfTheShadow) {
  useTheme("clay");
  // Copied after useTheme, so the expected opacities are those of clay.
  const SurfaceStyle surface = settings.currentTheme().surface;
  struct Case { SliceRole role; bool drop, glow, rim; };
  // Stacked slices share one card's shadows. The slice at the bottom edge casts the drop, the one
  // at the top edge has the glow and rim, a middle slice has neither, and a solo slice has both
  // edges and so everything.
  const Case cases[] = {
      {SliceRole::solo, true, true, true},
      {SliceRole::top, false, true, true},
      {SliceRole::middle, false, false, false},
      {SliceRole::bottom, true, false, false},
  };
  for (const Case& c : cases) {
    auto s = slice(role(c.role), Appearance::Light);
    EXPECT_EQ(s->host->shadowOpacity, c.drop ? surface.light.drop.opacity : 0.0f) << int(c.role);
    // The shadow path exists exactly where the drop is cast; other roles must leave it unset.
    EXPECT_EQ(s->host->shadowPath.has_value(), c.drop) << int(c.role);
    EXPECT_EQ(s->glow()->shadowOpacity, c.glow ? 0.9f : 0.0f) << int(c.role);
    EXPECT_EQ(s->rim()->hidden, !c.rim) << int(c.role);
    EXPECT_EQ(s->border()->strokeColor, Color::clear());
  }
  // Dark clay has no counter-glow.
  auto dark = slice(role(SliceRole::solo), Appearance::Dark);
  EXPECT_EQ(dark->glow()->shadowOpacity, 0);
  EXPECT_EQ(dark->host->shadowColor, Color::rgb(0, 0, 0));
  // A lifted slice takes the raised drop and shows the top edge in the hover hairline.
  auto lifted = slice(role(SliceRole::middle, HoverLift::card), Appearance::Light);
  EXPECT_NEAR(lifted->host->shadowOpacity, 0.48, 1e-6);
  EXPECT_EQ(lifted->border()->strokeColor, palette().hairlineHover.light);
  // The outline starts at 63.5 - 12 = 51.5 and not at 0.5, so it covers only the top edge and its
  // corner curves.
  EXPECT_NEAR(lifted->border()->path.bounds().minY(), 63.5 - 12, 1e-9);
}

TEST_F(CardLayersTest, BandAndDividers) {
  SliceState band = role(SliceRole::top);
  band.isBand = true;
  auto b = slice(band, Appearance::Light, St::needs);
  const auto alphas = settings.currentTheme().band.alphas(false, false);
  const Color accent = settings.currentTheme().status.needs.light;
  // The band is the status accent at two strengths, listed from top to bottom.
  EXPECT_EQ(b->band()->colors,
            (std::vector<Color>{accent.withAlpha(alphas.top), accent.withAlpha(alphas.bottom)}));
  // A line of no height, half a point above the band's lower edge, parting it from the slice
  // beneath.
  EXPECT_EQ(b->divider()->path.bounds(), Rect::make(0.5, 0.5, 299, 0));
  settings.setUserColor(Color::rgb(0, 0, 1), St::needs);
  // The slice is rebuilt because its look was taken from the settings before the user colour was
  // set. The user's colour replaces the accent but keeps the theme's alpha.
  b = slice(band, Appearance::Light, St::needs);
  EXPECT_EQ(b->band()->colors[0], Color::rgb(0, 0, 1, alphas.top));

  SliceState seam = role(SliceRole::middle);
  // The seam colour depends on seamTop: with that flag cleared below, the same nested slice falls
  // back to the ordinary divider colour.
  seam.topDivider = seam.nested = seam.seamTop = true;
  auto s = slice(seam, Appearance::Dark);
  EXPECT_EQ(s->divider()->strokeColor, palette().agentSeam.dark);
  // A slice that isn't a band still has two gradient colours, both clear, and not an empty list.
  EXPECT_EQ(s->band()->colors, (std::vector<Color>{Color::clear(), Color::clear()}));
  seam.seamTop = false;
  EXPECT_EQ(slice(seam, Appearance::Dark)->divider()->strokeColor, palette().divider.dark);
}

TEST_F(CardLayersTest, AnimatedApplyRunsOnceForAChange) {
  auto s = slice(role(SliceRole::solo), Appearance::Dark);
  // The slice has already been applied without a lift, so the second apply has old values to
  // animate from.
  s->state.lift = HoverLift::card;
  {
    // The writer lives only inside this block and is gone before the checks begin.
    LayerWriter animated(ctx.transactions(), 0.16);
    s->card.apply(s->state, size, GroupCardLook::make(s->state, St::idle, settings, Appearance::Dark), animated);
  }
  // The cast gives null both when there is no animation and when it is of another type; the
  // assertion then stops the test before fill is used.
  auto* fill = dynamic_cast<const BasicAnimation*>(s->fill()->animation("backgroundColor"));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->duration, 0.16);
  // The animation starts from the colour before the lift.
  EXPECT_EQ(std::get<Color>(*fill->from), palette().cardFill.dark);
  EXPECT_EQ(s->fill()->backgroundColor, palette().cardFloat.dark);  // model value already set
  EXPECT_TRUE(s->border()->animation("transform"));
  EXPECT_FALSE(s->divider()->animation("strokeColor"));  // unchanged: not animated
  // 0.2 seconds is past the 0.16 duration, so the finished animation must have been removed.
  advance(0.2);
  EXPECT_FALSE(s->fill()->animation("backgroundColor"));
}

TEST_F(CardLayersTest, GlassCardPerTheme) {
  auto host = Layer::create();
  GlassCardLayers card(host, 13);
  // This local size hides the fixture's 300 by 64 for the rest of the test.
  const Size size{200, 80};
  card.apply(size, settings, Appearance::Light);
  EXPECT_EQ(test::sublayerNames(*host), (std::vector<std::string>{"counterGlow", "rim"}));
  auto rim = [&] { return host->sublayerNamed("rim"); };
  auto counterGlow = [&] { return host->sublayerNamed("counterGlow"); };
  EXPECT_EQ(host->borderWidth, 1);
  EXPECT_EQ(host->borderColor, palette().hairline.light);
  EXPECT_TRUE(rim()->hidden);
  // Same rule as for slices, with corner 13: y = 80 - 1 = 79 and width = 200 - 2 × 13 = 174.
  EXPECT_EQ(rim()->frame(), Rect::make(13, 79, 174, 1));
  useTheme("clay");
  // The same card is applied again after the theme switch, so apply must also undo what the
  // earlier theme set: the border width has to return to 0 and the rim has to appear.
  card.apply(size, settings, Appearance::Light);
  EXPECT_EQ(host->borderWidth, 0);
  EXPECT_EQ(host->backgroundColor, palette().cardFill.light);
  EXPECT_NEAR(host->shadowOpacity, 0.34, 1e-6);
  EXPECT_EQ(counterGlow()->shadowOpacity, 0.9f);
  EXPECT_FALSE(rim()->hidden);
  EXPECT_EQ(rim()->backgroundColor, Color::white(1, 0.63));
  card.apply(size, settings, Appearance::Dark);
  // Switching the same card to dark must take the glow of 0.9 back to 0.
  EXPECT_EQ(counterGlow()->shadowOpacity, 0);
}

}  // namespace
}  // namespace gp
