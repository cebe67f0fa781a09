// The usage header: counts, quota capsules, the collapse of a narrow band
// and the slide that swaps its capsules, on virtual time.
#include <gtest/gtest.h>

#include "app/settings/Status.h"
#include "app/widgets/HeaderStatsView.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

class HeaderStatsViewTest : public test::WidgetFixture {
 protected:
  std::shared_ptr<HeaderStatsView> header(bool compact, double width) {
    auto h = std::make_shared<HeaderStatsView>(ctx, compact);
    h->setFrameSize({width, h->intrinsicContentSize().height});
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
  static std::vector<SessionRow> rows(std::initializer_list<const char*> statuses) {
    std::vector<SessionRow> out;
    for (const char* s : statuses) {
      SessionRow r;
      r.status = s;
      out.push_back(r);
    }
    return out;
  }
  static std::vector<std::string> pillTexts(const CountPill& pill) {
    std::vector<std::string> out;
    for (const auto& v : pill.arranged())
      if (auto* l = dynamic_cast<Label*>(v.get())) out.push_back(l->text());
    return out;
  }
};

TEST_F(HeaderStatsViewTest, NoSnapshotHidesBothCapsulesButCountsStillShow) {
  auto h = header(false, 600);
  h->update(rows({"working", "needs", "checking"}), std::nullopt);
  h->layoutSubtreeIfNeeded();
  EXPECT_TRUE(h->sessionCap()->isHidden());
  EXPECT_TRUE(h->weekCap()->isHidden());
  EXPECT_FALSE(h->sessionCap()->toolTip());
  EXPECT_EQ(pillTexts(*h->countPill()), (std::vector<std::string>{"3", "2", "1"}));  // needs 2, working 1
  h->update({}, std::nullopt);
  EXPECT_EQ(pillTexts(*h->countPill()), (std::vector<std::string>{"—"}));
  EXPECT_EQ(h->countPill()->arranged().size(), 1u);  // no separator without counts
  h->emptyText = "0";
  h->update({}, std::nullopt);
  EXPECT_EQ(pillTexts(*h->countPill()), (std::vector<std::string>{"0"}));
}

TEST_F(HeaderStatsViewTest, CapsuleContentsFromTheSnapshot) {
  auto h = header(false, 800);
  UsageSnapshot u = both();
  u.sessionResetsAt.reset();
  u.weekPct = 130;
  h->update(rows({"idle"}), u);
  h->layoutSubtreeIfNeeded();
  EXPECT_FALSE(h->sessionCap()->isHidden());
  EXPECT_EQ(h->sessionCap()->labelField().text(), "Session");
  EXPECT_EQ(h->sessionCap()->pctField().text(), "42%");
  EXPECT_TRUE(h->sessionCap()->resetIcon().isHidden());  // no reset time
  EXPECT_TRUE(h->sessionCap()->resetField().isHidden());
  EXPECT_EQ(h->weekCap()->pctField().text(), "130%");
  EXPECT_EQ(h->weekCap()->pctField().textColor(), Status::accent("needs", settings));
  EXPECT_EQ(h->weekCap()->bar().pct(), 100);
  EXPECT_EQ(h->weekCap()->resetField().text(), "2d");
  EXPECT_EQ(h->weekCap()->resetField().toolTip(), "Weekly quota resets in 2d 1h");
  EXPECT_EQ(h->weekCap()->resetAccessibility(), "Weekly reset");
  // Right-aligned, session first, 7 points apart.
  EXPECT_EQ(h->weekCap()->frame().maxX(), 800);
  EXPECT_EQ(h->sessionCap()->frame().maxX(), h->weekCap()->frame().minX() - 7);
  EXPECT_EQ(h->hairline()->frame(), Rect::make(0, 0, 800, 1));
}

TEST_F(HeaderStatsViewTest, OnlyOnePercentageNeverCollapses) {
  auto h = header(true, 60);
  UsageSnapshot u;
  u.sessionPct = 10;
  u.sessionResetsAt = loop.wallNow() + 30;
  h->update({}, u);
  h->layoutSubtreeIfNeeded();
  EXPECT_FALSE(h->switcher().collapsed());
  EXPECT_FALSE(h->sessionCap()->isHidden());
  EXPECT_EQ(h->sessionCap()->resetField().text(), "1m");
  EXPECT_FALSE(h->sessionCap()->toolTip());
  EXPECT_FALSE(h->sessionCap()->clickable());
  EXPECT_TRUE(h->weekCap()->isHidden());
  EXPECT_EQ(h->countPill(), nullptr);  // compact: the app icon instead
  EXPECT_EQ(h->logoView()->frame().size, (Size{20, 20}));
}

TEST_F(HeaderStatsViewTest, NarrowBandShowsOneCapsuleAndAClickSlidesToTheOther) {
  auto h = header(true, 160);
  h->update({}, both());
  h->layoutSubtreeIfNeeded();
  ASSERT_TRUE(h->switcher().collapsed());
  EXPECT_FALSE(h->sessionCap()->isHidden());
  EXPECT_TRUE(h->weekCap()->isHidden());
  EXPECT_EQ(h->sessionCap()->toolTip(), "Click to switch session/week");
  EXPECT_TRUE(h->sessionCap()->clickable());
  h->sessionCap()->resetCursorRects();
  ASSERT_EQ(h->sessionCap()->cursorRects().size(), 1u);
  EXPECT_EQ(h->sessionCap()->cursorRects()[0].cursor, CursorKind::PointingHand);

  h->quotaCapClicked();
  auto out = h->sessionCap()->layer();
  const auto* slide = out->animation("transform.translation.x");
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->duration, 0.2);
  EXPECT_EQ(out->opacity, 0);  // the model rests at the end state
  h->quotaCapClicked();        // ignored while the swap runs
  advance(0.21);
  EXPECT_TRUE(h->sessionCap()->isHidden());
  EXPECT_FALSE(h->weekCap()->isHidden());
  EXPECT_EQ(out->opacity, 1);
  EXPECT_TRUE(out->transform.isIdentity());
  const auto* in = h->weekCap()->layer()->animation("transform.translation.x");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->duration, 0.24);
  EXPECT_TRUE(h->switcher().swapping());
  advance(0.25);
  EXPECT_FALSE(h->switcher().swapping());
  h->layoutSubtreeIfNeeded();
  EXPECT_TRUE(h->sessionCap()->isHidden());
  EXPECT_FALSE(h->weekCap()->isHidden());

  // Wide again: both show and the week flag resets.
  h->setFrameSize({800, h->frame().size.height});
  h->layoutSubtreeIfNeeded();
  EXPECT_FALSE(h->sessionCap()->isHidden());
  EXPECT_FALSE(h->weekCap()->isHidden());
  EXPECT_FALSE(h->switcher().showingWeek());
  EXPECT_FALSE(h->sessionCap()->toolTip());
}

TEST_F(HeaderStatsViewTest, SwapOfAGoneHeaderDoesNothing) {
  auto h = header(true, 160);
  h->update({}, both());
  h->layoutSubtreeIfNeeded();
  h->quotaCapClicked();
  std::weak_ptr<View> weak = h;
  h.reset();
  EXPECT_TRUE(weak.expired());
  advance(1);  // the completions find the header gone
  EXPECT_FALSE(transactions.hasPending());
}

}  // namespace
}  // namespace gp
