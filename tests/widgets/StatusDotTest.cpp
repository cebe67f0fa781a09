// The status dot as a view: entrances per key, builds skipped while nothing
// shown changes, lazy builds, accent changes, motion restored in a window,
// and a pixel probe. Read from the layer tree after the display cycle ran.
#include <gtest/gtest.h>

#include "app/widgets/StatusDot.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

class StatusDotTest : public test::WidgetFixture {
 protected:
  std::shared_ptr<StatusDot> dot(double d = 11, bool compact = false) {
    return std::make_shared<StatusDot>(ctx, d, compact);
  }
  static std::vector<std::string> names(const StatusDot& d) { return test::sublayerNames(*d.layer()); }
  static std::shared_ptr<Layer> core(const StatusDot& d) { return d.layer()->sublayerNamed("core"); }
  static std::shared_ptr<Layer> firstTypingDot(const StatusDot& d) {
    return d.layer()->sublayerNamed("typing")->sublayers()[0];
  }
};

TEST_F(StatusDotTest, FirstStatusUnderAKeyPlaysNoEntranceLaterChangesDo) {
  auto d = dot();
  d->apply(St::done, "tty:a");
  show(d);
  EXPECT_EQ(names(*d), (std::vector<std::string>{"core", "check"}));
  EXPECT_FALSE(core(*d)->animation("pop"));

  auto e = dot();
  show(e);
  e->apply(St::needs, "tty:b");
  advance(5);
  e->apply(St::done, "tty:b");
  settle();
  const Animation* pop = core(*e)->animation("pop");
  EXPECT_TRUE(pop);
  EXPECT_TRUE(e->layer()->sublayerNamed("check")->animation("draw"));
  // A later display of the same status does not play it again.
  e->setNeedsDisplay();
  advance(1);
  EXPECT_EQ(core(*e)->animation("pop"), pop);
  // One second later: working, then done again: no entrance (window restarted).
  e->apply(St::working, "tty:b");
  settle();
  EXPECT_FALSE(firstTypingDot(*e)->animation("in"));
  advance(1);
  e->apply(St::done, "tty:b");
  settle();
  EXPECT_FALSE(core(*e)->animation("pop"));
  // Without a key nothing ever plays.
  auto f = dot();
  show(f);
  f->apply(St::needs);
  settle();
  f->apply(St::done);
  settle();
  EXPECT_FALSE(core(*f)->animation("pop"));
}

TEST_F(StatusDotTest, SameStatusDoesNothingWhileItsMotionRuns) {
  auto d = dot();
  d->apply(St::working, "k");
  show(d);
  const auto typing = d->layer()->sublayerNamed("typing");
  advance(0.5);
  d->apply(St::working, "k");
  EXPECT_FALSE(d->needsDisplay());
  d->setNeedsDisplay();  // any display that would show the same builds nothing
  settle();
  EXPECT_EQ(d->layer()->sublayerNamed("typing"), typing);
  for (const auto& l : typing->sublayers()) l->removeAllAnimations();
  d->apply(St::working, "k");  // the motion was lost: build again
  settle();
  ASSERT_NE(d->layer()->sublayerNamed("typing"), typing);
  EXPECT_TRUE(firstTypingDot(*d)->animation("wave"));
  // A still status is not rebuilt for having no motion.
  d->apply(St::idle, "k");
  settle();
  d->apply(St::idle, "k");
  EXPECT_FALSE(d->needsDisplay());
}

TEST_F(StatusDotTest, ZeroWidthDotBuildsOnceItHasASize) {
  auto d = dot();
  d->apply(St::paused);
  show(d, Size{0, 0});
  EXPECT_FALSE(d->layer()->sublayerNamed("pause"));
  EXPECT_FALSE(core(*d)->hasAnimations());
  d->setFrameSize({11, 11});
  settle();
  const auto pause = d->layer()->sublayerNamed("pause");
  ASSERT_TRUE(pause);
  EXPECT_TRUE(core(*d)->animation("breathe"));
  // A size change builds again at that size.
  d->setFrameSize({14, 14});
  settle();
  EXPECT_NE(d->layer()->sublayerNamed("pause"), pause);
  EXPECT_EQ(core(*d)->frame(), Rect::make(0, 0, 14, 14));
}

TEST_F(StatusDotTest, UserColourOfTheShownStatusRebuildsOtherSettingsDoNot) {
  auto d = dot();
  d->apply(St::needs);
  show(d);
  const auto ring = d->layer()->sublayerNamed("ring");
  EXPECT_EQ(core(*d)->backgroundColor, settings.currentTheme().status.needs.light);
  settings.setShowModelLabel(false);
  settings.setUserColor(Color::rgb(0, 0, 1), St::working);
  settle();
  EXPECT_EQ(d->layer()->sublayerNamed("ring"), ring);
  settings.setUserColor(Color::rgb(0, 0, 1), St::needs);
  settle();
  EXPECT_NE(d->layer()->sublayerNamed("ring"), ring);
  EXPECT_EQ(core(*d)->backgroundColor, Color::rgb(0, 0, 1));
}

TEST_F(StatusDotTest, AppearanceChangeRebuildsInTheOtherVariant) {
  useTheme("clay");
  auto d = dot();
  d->apply(St::working);
  show(d);
  EXPECT_EQ(firstTypingDot(*d)->backgroundColor, settings.currentTheme().status.working.light);
  d->setAppearance(Appearance::Dark);
  settle();
  EXPECT_EQ(firstTypingDot(*d)->backgroundColor, settings.currentTheme().status.working.dark);
}

TEST_F(StatusDotTest, LoopsComeBackWhenTheDotReentersAWindow) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 40, 40));
  show(root);
  auto d = dot();
  d->apply(St::needs);
  root->addSubview(d);
  settle();
  d->removeFromSuperview();
  core(*d)->removeAllAnimations();  // what a layer out of a window loses
  d->layer()->sublayerNamed("ring")->removeAllAnimations();
  root->addSubview(d);
  settle();
  EXPECT_TRUE(core(*d)->animation("beat"));
  EXPECT_TRUE(d->layer()->sublayerNamed("ring")->animation("sonar"));
}

TEST_F(StatusDotTest, GlossyLookOnlyInShadowThemesAndNotCompact) {
  struct Case { const char* theme; double diameter; bool compact; bool glossy; };
  const Case cases[] = {{"clay", 11, false, true}, {"clay", 6, true, false}, {"default", 11, false, false}};
  for (const Case& c : cases) {
    useTheme(c.theme);
    auto d = dot(c.diameter, c.compact);
    d->apply(St::done);
    show(d);
    EXPECT_EQ(core(*d)->sublayerNamed("sphere")->hidden, !c.glossy) << c.theme << c.compact;
  }
}

TEST_F(StatusDotTest, AccentAtTheCentreOfTheRenderedDot) {
  auto d = dot(20, true);
  d->apply(St::idle);
  Image img = d->snapshot(loop.now(), 2);
  ASSERT_EQ(img.width(), 40);
  Rgba8 c = img.pixel(20, 20);
  const Color accent = settings.currentTheme().status.idle.light;
  EXPECT_NEAR(c.r, accent.r * 255, 2);
  EXPECT_NEAR(c.g, accent.g * 255, 2);
  EXPECT_NEAR(c.b, accent.b * 255, 2);
  EXPECT_EQ(c.a, 255);
  // A corner of the square view lies outside the circle.
  EXPECT_LT(img.pixel(1, 1).a, 80);
}

}  // namespace
}  // namespace gp
