// The usage header: counts, quota capsules, the application's icon, the
// collapse of a narrow band and the slide that swaps its capsules, on
// virtual time, read from the view and layer trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/settings/Status.h"
#include "app/widgets/AppIcon.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/MicroProgressBar.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

using test::firstSubview;
using test::layerNamed;
using test::texts;
using test::viewNamed;

// The label (at any depth) showing `text`.
Label* labelWithText(View& root, const std::string& text) {
  for (const auto& v : root.subviews()) {
    if (auto* l = dynamic_cast<Label*>(v.get()); l && l->text() == text) return l;
    if (Label* deeper = labelWithText(*v, text)) return deeper;
  }
  return nullptr;
}

class HeaderStatsViewTest : public test::WidgetFixture {
 protected:
  std::shared_ptr<HeaderStatsView> header(bool compact, double width) {
    auto h = std::make_shared<HeaderStatsView>(ctx, compact);
    show(h, Size{width, h->intrinsicContentSize().height});
    return h;
  }
  UsageSnapshot both() {
    UsageSnapshot u;
    u.sessionPct = 42;
    u.sessionResetsAt = loop.wallNow() + 3 * 3600 + 120;
    u.weekPct = 61;
    u.weekResetsAt = loop.wallNow() + 2 * 86400 + 3600;
    return u;
  }
  static std::vector<SessionRow> rows(std::initializer_list<SessionStatus> statuses) {
    std::vector<SessionRow> out;
    for (SessionStatus s : statuses) {
      SessionRow r;
      r.status = s;
      out.push_back(r);
    }
    return out;
  }
  static View& session(HeaderStatsView& h) { return *viewNamed(h, "session"); }
  static View& week(HeaderStatsView& h) { return *viewNamed(h, "week"); }
  static QuotaCapsule& cap(View& v) { return dynamic_cast<QuotaCapsule&>(v); }
};

TEST_F(HeaderStatsViewTest, NoSnapshotHidesBothCapsulesButCountsStillShow) {
  auto h = header(false, 600);
  h->update(rows({St::working, St::needs, St::checking}), std::nullopt);
  settle();
  EXPECT_TRUE(session(*h).isHidden());
  EXPECT_TRUE(week(*h).isHidden());
  EXPECT_FALSE(session(*h).toolTip());
  EXPECT_EQ(texts(*layerNamed(*h, "counts")), (std::vector<std::string>{"3", "2", "1"}));  // needs 2, working 1
  EXPECT_TRUE(layerNamed(*h, "counts")->findLayer("hairline"));  // the separator
  h->update({}, std::nullopt);
  settle();
  EXPECT_EQ(texts(*layerNamed(*h, "counts")), (std::vector<std::string>{"—"}));
  EXPECT_FALSE(layerNamed(*h, "counts")->findLayer("hairline"));  // no separator without counts
  h->emptyText = "0";
  h->update({}, std::nullopt);
  settle();
  EXPECT_EQ(texts(*layerNamed(*h, "counts")), (std::vector<std::string>{"0"}));
}

TEST_F(HeaderStatsViewTest, CapsuleContentsFromTheSnapshot) {
  auto h = header(false, 800);
  UsageSnapshot u = both();
  u.sessionResetsAt.reset();
  u.weekPct = 130;
  h->update(rows({St::idle}), u);
  settle();
  EXPECT_FALSE(session(*h).isHidden());
  // No reset time: label, percentage and bar only.
  EXPECT_EQ(texts(*session(*h).layer()), (std::vector<std::string>{"Session", "42%"}));
  EXPECT_TRUE(firstSubview<SymbolView>(session(*h))->isHidden());
  EXPECT_EQ(texts(*week(*h).layer()), (std::vector<std::string>{"Week", "130%", "2d"}));
  EXPECT_EQ(labelWithText(week(*h), "130%")->textLayer().foregroundColor, settings.currentTheme().status.needs.light);
  EXPECT_EQ(firstSubview<MicroProgressBar>(week(*h))->layer()->sublayerNamed("fill")->frame().width(), 48);  // full
  EXPECT_EQ(labelWithText(week(*h), "2d")->toolTip(), "Weekly quota resets in 2d 1h");
  EXPECT_EQ(firstSubview<SymbolView>(week(*h))->description(), "Weekly reset");
  // Right-aligned, session first, 7 points apart, centred on the pill; the hairline at the bottom.
  EXPECT_EQ(week(*h).frame().maxX(), 800);
  EXPECT_EQ(session(*h).frame().maxX(), week(*h).frame().minX() - 7);
  EXPECT_EQ(session(*h).frame().midY(), viewNamed(*h, "counts")->frame().midY());
  EXPECT_EQ(viewNamed(*h, "underline")->frame(), Rect::make(0, h->bounds().size.height - 1, 800, 1));
}

TEST_F(HeaderStatsViewTest, EveryCountSegmentIsDrawnInsideThePillAtOneAndTwoTimes) {
  // Five statuses with two-digit counts: the widest pill the main window's
  // header shows. Nothing of the pill's contents may reach past its surface.
  std::vector<SessionRow> many;
  for (St s : {St::needs, St::working, St::paused, St::done, St::idle})
    for (int i = 0; i < 11; ++i) many.push_back(rows({s}).front());
  // The fifth status arrives with a refresh that changes nothing else: the
  // header, inside a window's content as in the main window, must still
  // make room for the longer pill.
  auto h = std::make_shared<HeaderStatsView>(ctx, false);
  auto content = std::make_shared<View>(Rect::make(0, 0, 700, 60));
  h->setFrame(Rect::make(0, 0, 700, h->intrinsicContentSize().height));
  content->addSubview(h);
  show(content, Size{700, 60});
  h->update(rows({St::needs, St::working, St::paused, St::done}), std::nullopt);
  settle();
  h->update(many, std::nullopt);
  settle();
  View& pill = *viewNamed(*h, "counts");
  ASSERT_EQ(texts(*pill.layer()).size(), 6u);
  EXPECT_EQ(pill.frame().size.width, pill.intrinsicContentSize().width);
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Image img = h->snapshot(loop.now(), scale);
    if (const char* out = std::getenv("GP_COUNT_PILL_PNG"))
      (void)img.writePng(std::string(out) + "-" + std::to_string(static_cast<int>(scale)) + "x.png");
    // Right of the pill (and of its edge's antialiasing) the band is bare:
    // no ink from a segment that overflowed.
    const int from = static_cast<int>(std::ceil((pill.frame().maxX() + 1) * scale));
    const int to = static_cast<int>((pill.frame().maxX() + 24) * scale);
    int ink = 0;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < static_cast<int>(pill.frame().maxY() * scale); ++y) ink += img.pixel(x, y).a > 40 ? 1 : 0;
    EXPECT_EQ(ink, 0);
    // And every label lies inside the pill's inset.
    for (const auto& v : pill.subviews()) EXPECT_LE(v->frame().maxX(), pill.bounds().maxX() - CountPill::kInset + 1e-9);
  }
}

TEST_F(HeaderStatsViewTest, CompactHeaderShowsTheApplicationsIcon) {
  const auto icon = appIconImage(64, 2);
  app.setApplicationIconImage(icon);
  auto h = header(true, 300);
  EXPECT_FALSE(viewNamed(*h, "counts"));  // the icon instead of the count pill
  const auto* logo = firstSubview<ImageView>(*h);
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->image(), icon);
  EXPECT_EQ(logo->frame(), Rect::make(0, 1, 20, 20));  // 1 below the top edge
  // The logo slot is not empty: the tile's colour shows at its centre.
  Image img = h->snapshot(loop.now(), 2);
  EXPECT_GT(img.pixel(20, 22).a, 200);
  EXPECT_LT(img.pixel(20, 22).r, 120);  // the night-blue tile
}

TEST_F(HeaderStatsViewTest, OnlyOnePercentageNeverCollapses) {
  auto h = header(true, 60);
  UsageSnapshot u;
  u.sessionPct = 10;
  u.sessionResetsAt = loop.wallNow() + 30;
  h->update({}, u);
  settle();
  EXPECT_FALSE(session(*h).isHidden());
  EXPECT_EQ(texts(*session(*h).layer()), (std::vector<std::string>{"Session", "10%", "1m"}));
  EXPECT_FALSE(session(*h).toolTip());
  EXPECT_FALSE(cap(session(*h)).clickable());
  EXPECT_TRUE(week(*h).isHidden());
}

TEST_F(HeaderStatsViewTest, NarrowBandShowsOneCapsuleAndAClickSlidesToTheOther) {
  auto h = header(true, 160);
  h->update({}, both());
  settle();
  EXPECT_FALSE(session(*h).isHidden());
  EXPECT_TRUE(week(*h).isHidden());
  EXPECT_EQ(session(*h).toolTip(), "Click to switch session/week");
  EXPECT_TRUE(cap(session(*h)).clickable());
  session(*h).resetCursorRects();
  ASSERT_EQ(session(*h).cursorRects().size(), 1u);
  EXPECT_EQ(session(*h).cursorRects()[0].cursor, CursorKind::PointingHand);

  h->quotaCapClicked();
  // The click asks; the slide starts in the display pass.
  EXPECT_FALSE(session(*h).layer()->animation("transform.translation.x"));
  settle();
  auto out = session(*h).layer();
  const auto* slide = out->animation("transform.translation.x");
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->duration, 0.2);
  EXPECT_EQ(out->opacity, 0);  // the model rests at the end state
  h->quotaCapClicked();        // ignored while the swap runs
  advance(0.21);
  EXPECT_TRUE(session(*h).isHidden());
  EXPECT_FALSE(week(*h).isHidden());
  EXPECT_EQ(out->opacity, 1);
  EXPECT_TRUE(out->transform.isIdentity());
  const auto* in = week(*h).layer()->animation("transform.translation.x");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->duration, 0.24);
  h->quotaCapClicked();  // still ignored while the incoming slide runs
  EXPECT_FALSE(out->animation("transform.translation.x"));
  advance(0.25);
  EXPECT_TRUE(session(*h).isHidden());
  EXPECT_FALSE(week(*h).isHidden());

  // Wide again: both show and the week no longer stands in for the session.
  h->setFrameSize({800, h->frame().size.height});
  settle();
  EXPECT_FALSE(session(*h).isHidden());
  EXPECT_FALSE(week(*h).isHidden());
  EXPECT_FALSE(session(*h).toolTip());
  h->setFrameSize({160, h->frame().size.height});
  settle();
  EXPECT_FALSE(session(*h).isHidden());
  EXPECT_TRUE(week(*h).isHidden());
}

TEST_F(HeaderStatsViewTest, SwapOfAGoneHeaderDoesNothing) {
  auto h = std::make_shared<HeaderStatsView>(ctx, true);
  h->setFrameSize({160, h->intrinsicContentSize().height});
  h->update({}, both());
  h->layoutSubtreeIfNeeded();
  h->quotaCapClicked();
  std::weak_ptr<View> weak = h;
  h.reset();
  EXPECT_TRUE(weak.expired());
  advance(1);  // the completions find the header gone
  EXPECT_FALSE(ctx.transactions().hasPending());
}

}  // namespace
}  // namespace gp
