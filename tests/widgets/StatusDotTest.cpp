// The status dot as a view: entrances per key, lazy and skipped rebuilds,
// accent changes, motion restored in a window, and a pixel probe.
#include <gtest/gtest.h>

#include "app/widgets/StatusDot.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

class StatusDotTest : public test::WidgetFixture {
 protected:
  std::shared_ptr<StatusDot> dot(double d = 11, bool compact = false) {
    return std::make_shared<StatusDot>(ctx, d, compact);
  }
  static std::vector<std::string> names(const StatusDot& d) { return test::sublayerNames(*d.layer()); }
};

TEST_F(StatusDotTest, FirstStatusUnderAKeyPlaysNoEntranceLaterChangesDo) {
  auto d = dot();
  d->apply("done", "tty:a");
  EXPECT_EQ(names(*d), (std::vector<std::string>{"core", "check"}));
  EXPECT_FALSE(d->layers().core()->animation("pop"));

  auto e = dot();
  e->apply("needs", "tty:b");
  advance(5);
  e->apply("done", "tty:b");
  EXPECT_TRUE(e->layers().core()->animation("pop"));
  EXPECT_TRUE(d->layer()->sublayerNamed("check"));
  EXPECT_FALSE(e->pendingPop());  // consumed by the build
  // One second later: working, then done again: no entrance (window restarted).
  advance(1);
  e->apply("working", "tty:b");
  EXPECT_FALSE(e->layer()->sublayerNamed("typing")->sublayers()[0]->animation("in"));
  advance(1);
  e->apply("done", "tty:b");
  EXPECT_FALSE(e->layers().core()->animation("pop"));
  // Without a key nothing ever plays.
  auto f = dot();
  f->apply("needs");
  f->apply("done");
  EXPECT_FALSE(f->layers().core()->animation("pop"));
}

TEST_F(StatusDotTest, SameStatusDoesNothingWhileItsMotionRuns) {
  auto d = dot();
  d->apply("working", "k");
  const int builds = d->buildCount();
  advance(0.5);
  d->apply("working", "k");
  EXPECT_EQ(d->buildCount(), builds);
  for (const auto& l : d->layer()->sublayerNamed("typing")->sublayers()) l->removeAllAnimations();
  d->apply("working", "k");  // the motion was lost: build again
  EXPECT_EQ(d->buildCount(), builds + 1);
  EXPECT_TRUE(d->layer()->sublayerNamed("typing")->sublayers()[0]->animation("wave"));
  // A still status is not rebuilt for having no motion.
  d->apply("idle", "k");
  const int still = d->buildCount();
  d->apply("idle", "k");
  EXPECT_EQ(d->buildCount(), still);
}

TEST_F(StatusDotTest, ZeroWidthDotBuildsAtItsFirstLayout) {
  auto d = dot();
  d->setFrame(Rect::make(0, 0, 0, 0));
  d->apply("paused");
  EXPECT_FALSE(d->builtStatus());
  EXPECT_EQ(d->buildCount(), 0);
  d->setFrame(Rect::make(0, 0, 11, 11));
  d->layoutSubtreeIfNeeded();
  EXPECT_EQ(d->builtStatus(), "paused");
  EXPECT_TRUE(d->layer()->sublayerNamed("pause"));
  // A size change rebuilds at the next layout.
  d->setFrame(Rect::make(0, 0, 14, 14));
  d->layoutSubtreeIfNeeded();
  EXPECT_EQ(d->builtSize(), (Size{14, 14}));
  EXPECT_EQ(d->buildCount(), 2);
}

TEST_F(StatusDotTest, UserColourOfTheShownStatusRebuildsOtherSettingsDoNot) {
  auto d = dot();
  d->apply("needs");
  const int builds = d->buildCount();
  EXPECT_EQ(d->builtAccent(), "#FF5257");
  settings.setShowModelLabel(false);
  EXPECT_EQ(d->buildCount(), builds);
  settings.setUserColor(Color::rgb(0, 0, 1), "working");
  EXPECT_EQ(d->buildCount(), builds);
  settings.setUserColor(Color::rgb(0, 0, 1), "needs");
  EXPECT_EQ(d->buildCount(), builds + 1);
  EXPECT_EQ(d->builtAccent(), "#0000FF");
  EXPECT_EQ(d->layers().core()->backgroundColor, Color::rgb(0, 0, 1));
}

TEST_F(StatusDotTest, AppearanceChangeRebuildsInTheOtherVariant) {
  useTheme("clay");
  auto d = dot();
  d->apply("working");
  const auto light = d->builtAccent();
  d->setAppearance(Appearance::Dark);
  EXPECT_NE(d->builtAccent(), light);
  EXPECT_EQ(d->layer()->sublayerNamed("typing")->sublayers()[0]->backgroundColor,
            settings.currentTheme().status.working.dark);
}

TEST_F(StatusDotTest, LoopsComeBackWhenTheDotReentersAWindow) {
  ViewHost host(ViewHostServices{&loop, nullptr, &loop.mediaClock()});
  auto root = std::make_shared<View>(Rect::make(0, 0, 40, 40));
  host.setRootView(root);
  auto d = dot();
  d->apply("needs");
  root->addSubview(d);
  d->removeFromSuperview();
  d->layers().core()->removeAllAnimations();  // what a layer out of a window loses
  d->layer()->sublayerNamed("ring")->removeAllAnimations();
  root->addSubview(d);
  EXPECT_TRUE(d->layers().core()->animation("beat"));
  EXPECT_TRUE(d->layer()->sublayerNamed("ring")->animation("sonar"));
}

TEST_F(StatusDotTest, GlossyLookOnlyInShadowThemesAndNotCompact) {
  useTheme("clay");
  auto big = dot();
  big->apply("done");
  EXPECT_FALSE(big->layers().sphere()->hidden);
  auto small = dot(6, true);
  small->apply("done");
  EXPECT_TRUE(small->layers().sphere()->hidden);
  useTheme("default");
  auto plain = dot();
  plain->apply("done");
  EXPECT_TRUE(plain->layers().sphere()->hidden);
}

TEST_F(StatusDotTest, AccentAtTheCentreOfTheRenderedDot) {
  auto d = dot(20, true);
  d->apply("idle");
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
