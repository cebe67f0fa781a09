// The widgets of session and agent rows as views: the status capsule, the
// group card's hover, the usage columns and the agent widgets.
#include <gtest/gtest.h>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/AgentBadge.h"
#include "app/widgets/AgentCell.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/UsageMetricsView.h"
#include "app/widgets/UsageText.h"
#include "platform/graphics/AnimationGroup.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

class RowWidgetsTest : public test::WidgetFixture {
 protected:
  AgentInfo agent(const std::string& type, const std::string& desc, bool running) {
    AgentInfo a;
    a.id = "a1";
    a.type = type;
    a.desc = desc;
    a.start = loop.wallNow() - 125;
    a.end = running ? 0 : loop.wallNow() - 5;
    a.tokens = 12'400;
    a.step = "Reading files";
    return a;
  }
};

TEST_F(RowWidgetsTest, CapsuleColoursPerPillStyle) {
  auto cap = std::make_shared<CapsuleLabel>(ctx);
  cap->configure("needs", "Needs Attention");
  EXPECT_EQ(cap->label().text(), "Needs Attention");
  EXPECT_EQ(cap->label().textColor(), DynamicColor::fixed(Color::white(1)));
  EXPECT_EQ(cap->bg()->backgroundColor, Status::fill("needs", settings).light);
  EXPECT_EQ(cap->intrinsicContentSize().height, 22);
  EXPECT_NEAR(cap->intrinsicContentSize().width, cap->label().intrinsicContentSize().width + 20, 1e-9);
  useTheme("clay");
  cap->setAppearance(Appearance::Dark);
  cap->configure("done", "Done");
  EXPECT_EQ(cap->label().textColor(), Status::fill("done", settings));
  const PillStyle style = Status::pillStyle(settings);
  EXPECT_EQ(cap->bg()->backgroundColor, Status::pillBed("done", style.bed, settings).dark);
  cap->setFrameSize({60, 22});
  cap->layoutSubtreeIfNeeded();
  EXPECT_EQ(cap->bg()->cornerRadius, 11);
}

TEST_F(RowWidgetsTest, GroupCardHoverReappliesOnlyOnChange) {
  auto card = std::make_shared<GroupCard>(ctx);
  card->setFrameSize({300, 64});
  card->layoutSubtreeIfNeeded();
  const int base = card->applyCount();
  card->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  EXPECT_EQ(card->applyCount(), base);
  card->setHover(HoverLift::group, Point{150, 10}, SliceRole::top, false);
  EXPECT_EQ(card->applyCount(), base + 1);
  card->setHover(HoverLift::group, Point{150, 10}, SliceRole::top, false);
  EXPECT_EQ(card->applyCount(), base + 1);
  card->setHover(HoverLift::group, Point{150, 12}, SliceRole::top, false);
  EXPECT_EQ(card->applyCount(), base + 2);
  EXPECT_EQ(card->layers().fill()->transform, AffineTransform::scale(1.012, 1.012, {150, 12}));
  // A card lift keeps the stored group centre and role.
  card->setHover(HoverLift::card, std::nullopt, std::nullopt, true);
  EXPECT_EQ(card->state().groupCenter, (Point{150, 12}));
  EXPECT_TRUE(card->layers().fill()->animation("backgroundColor"));  // animated 0.16 s
  card->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  EXPECT_TRUE(card->layers().fill()->transform.isIdentity());
}

TEST_F(RowWidgetsTest, UsageColumnsFollowTheSettings) {
  auto m = std::make_shared<UsageMetricsView>(ctx);
  // A short text leaves every column at its fixed place.
  const AttributedString shortMeta("ab", {Theme::rounded(10.5, FontWeight::Medium), Color::rgb(0, 0, 0)});
  auto configure = [&](const AttributedString& meta) {
    m->configure(meta, 37, "Opus");
    m->setFrameSize(m->intrinsicContentSize());
    m->layoutSubtreeIfNeeded();
  };
  // Each chip starts at its column unless the element before it (plus the
  // 6-point gap) reaches further; nothing runs past the trailing edge.
  auto expectColumns = [&](double pctCol, double modelCol) {
    const Rect meta = m->metaTextView()->frame(), pct = m->pctChipView()->frame(),
               model = m->modelChipView()->frame();
    const double afterMeta = meta.width() > 0 ? meta.maxX() + 6 : 0;
    EXPECT_EQ(pct.minX(), std::max(pctCol, afterMeta));
    EXPECT_EQ(model.minX(), std::max({modelCol, afterMeta, pct.width() > 0 ? pct.maxX() + 6 : 0}));
    EXPECT_LE(model.maxX(), m->bounds().size.width + 1e-9);
  };
  configure(shortMeta);
  EXPECT_EQ(m->intrinsicContentSize(), (Size{214, 16}));
  EXPECT_EQ(m->pctChipView()->frame().origin.x, 96);
  expectColumns(96, 144);
  EXPECT_EQ(m->pctChipView()->text(), "37%");
  EXPECT_EQ(m->pctChipView()->layer()->backgroundColor,
            settings.currentTheme().palette.usageGreen.light.withAlpha(0.18));
  EXPECT_EQ(m->modelChipView()->text(), "Opus");

  // The real text of a row: a text longer than its slot pushes the chips
  // right by the 6-point gap instead of running under them.
  configure(UsageText::usageText(settings, Appearance::Light, 3725, 12'400));
  EXPECT_EQ(m->metaTextView()->attributedText()->text(), "⏱ 1.0h\t◆ 12k");
  expectColumns(96, 144);

  settings.setShowDuration(false);
  configure(shortMeta);
  EXPECT_EQ(m->pctChipView()->frame().origin.x, 48);
  expectColumns(48, 96);

  settings.setShowDuration(true);
  settings.setContextGaugeStyle(prefs::ContextGaugeStyle::bar);
  configure(shortMeta);
  EXPECT_TRUE(m->pctChipView()->isEmpty());
  EXPECT_EQ(m->pctChipView()->intrinsicContentSize(), (Size{0, 0}));
  EXPECT_EQ(m->modelChipView()->frame().origin.x, 96);  // an empty capsule claims no room
  EXPECT_EQ(m->intrinsicContentSize().width, 166);

  settings.setContextGaugeStyle(prefs::ContextGaugeStyle::capsule);
  settings.setShowModelLabel(false);
  configure(shortMeta);
  EXPECT_TRUE(m->modelChipView()->isEmpty());
  EXPECT_EQ(m->modelChipView()->layer()->backgroundColor, Color::clear());
  EXPECT_EQ(m->modelChipView()->frame().size.width, 0);
  EXPECT_EQ(m->intrinsicContentSize().width, 144);

  settings.setShowDuration(false);
  settings.setShowTokens(false);
  configure({});
  EXPECT_EQ(m->intrinsicContentSize().width, 48);
  m->configure({}, 37, "Opus", true);
  EXPECT_EQ(m->intrinsicContentSize().width, 96);
  m->configure({}, -1, "Opus");
  EXPECT_TRUE(m->pctChipView()->isEmpty());
  EXPECT_FALSE(m->pctChipView()->known());
  EXPECT_EQ(m->pctChipView()->layer()->backgroundColor, Color::clear());
}

TEST_F(RowWidgetsTest, AgentBadgeCountsChevronAndPulse) {
  auto badge = std::make_shared<AgentBadge>(ctx);
  badge->configure(0, false);
  EXPECT_TRUE(badge->isHidden());
  badge->configure(3, false);
  EXPECT_FALSE(badge->isHidden());
  EXPECT_EQ(badge->label().attributedText()->text(), "🤖 ×3");
  EXPECT_EQ(badge->chevronSymbol(), "chevron.down");
  auto* pulse = dynamic_cast<const AnimationGroup*>(badge->pulse()->animation("agentPulse"));
  ASSERT_TRUE(pulse);
  EXPECT_EQ(pulse->duration, 1.9);
  EXPECT_EQ(pulse->beginTime, ctx.motion().epoch());
  EXPECT_EQ(badge->bg()->colors.size(), 2u);
  EXPECT_EQ(badge->bg()->colors[0], settings.currentTheme().palette.agentAccent.light);
  badge->configure(3, true);
  EXPECT_EQ(badge->chevronSymbol(), "chevron.up");
  badge->configure(0, true);
  EXPECT_TRUE(badge->isHidden());
  EXPECT_FALSE(badge->pulse()->animation("agentPulse"));
  // The pulse comes back when a counting badge enters a window.
  badge->configure(2, true);
  badge->pulse()->removeAllAnimations();
  ViewHost host(ViewHostServices{&loop, nullptr, &loop.mediaClock()});
  host.setRootView(badge);
  EXPECT_TRUE(badge->pulse()->animation("agentPulse"));
}

TEST_F(RowWidgetsTest, AgentCellConfiguresEveryPart) {
  settings.setShowStepLabel(true);
  auto cell = std::make_shared<AgentCell>(ctx, "agent");
  cell->setFrameSize({420, 46});
  AgentInfo a = agent("worker-explore", "", true);
  a.model = "sonnet";
  cell->configure(a, "needs", "Opus", true, false, false);
  cell->layoutSubtreeIfNeeded();
  EXPECT_EQ(cell->identifier(), "agent");
  EXPECT_EQ(cell->card().state().role, SliceRole::middle);
  EXPECT_TRUE(cell->card().state().nested);
  EXPECT_TRUE(cell->card().state().topDivider);
  EXPECT_TRUE(cell->card().state().seamTop);
  EXPECT_EQ(cell->card().status(), "needs");
  EXPECT_TRUE(cell->axis().running());
  EXPECT_FALSE(cell->axis().stopsAtNode());
  EXPECT_TRUE(cell->axis().dot()->animation("agentNodeBlink"));
  EXPECT_EQ(cell->nameLabel().text(), "worker-explore");
  EXPECT_EQ(cell->chip().label().text(), "explore");
  EXPECT_EQ(cell->chip().label().textColor(), settings.currentTheme().palette.agentAccent);
  EXPECT_EQ(cell->usage().metaTextView()->attributedText()->text(), "⏱ 2m\t◆ 12k");
  EXPECT_EQ(cell->usage().modelChipView()->text(), "Sonnet");
  EXPECT_EQ(cell->stepLabel().text(), "▸ Reading files");
  EXPECT_EQ(cell->pill().label().text(), "Running");
  EXPECT_EQ(cell->card().frame(), Rect::make(18, 0, 384, 46));
  EXPECT_EQ(cell->axis().frame(), Rect::make(31, 0, 14, 46));
  EXPECT_EQ(cell->pill().frame().maxX(), 384 - 14);
  EXPECT_EQ(cell->nameLabel().frame().minY(), 24);  // its bottom 1 above the centre
  EXPECT_EQ(cell->usage().frame().maxY(), 22);      // its top 1 below it

  AgentInfo done = agent("", "", false);
  settings.setShowStepLabel(false);
  settings.setShowStatusLabels(false);
  cell->configure(done, "idle", "Opus", false, true, true);
  cell->layoutSubtreeIfNeeded();
  EXPECT_EQ(cell->card().state().role, SliceRole::bottom);
  EXPECT_FALSE(cell->card().state().seamTop);
  EXPECT_TRUE(cell->axis().stopsAtNode());
  EXPECT_FALSE(cell->axis().dot()->animation("agentNodeBlink"));
  EXPECT_EQ(cell->nameLabel().text(), "Agent");
  EXPECT_TRUE(cell->chipCollapsed());
  EXPECT_EQ(cell->chip().frame().size.width, 0);
  EXPECT_EQ(cell->usage().metaTextView()->attributedText()->text(), "⏱ 2m\t◆ 12k");
  EXPECT_EQ(cell->usage().modelChipView()->text(), "Opus");
  EXPECT_EQ(cell->stepLabel().text(), "");
  EXPECT_TRUE(cell->pillCollapsed());
  EXPECT_EQ(cell->pill().frame().size.width, 0);
  // The figures' colours follow the cell into dark mode.
  cell->setAppearance(Appearance::Dark);
  EXPECT_EQ(cell->usage().metaTextView()->attributedText()->runs()[0].style.color,
            settings.currentTheme().palette.usageGreen.dark);
}

TEST_F(RowWidgetsTest, AgentCellIsOneTargetAndPassesHoverToItsCard) {
  auto cell = std::make_shared<AgentCell>(ctx, "agent");
  cell->setFrameSize({420, 46});
  cell->configure(agent("general-purpose", "Scan", true), "working", "Opus", false, false, false);
  cell->layoutSubtreeIfNeeded();
  EXPECT_EQ(cell->chip().label().text(), "general");
  EXPECT_EQ(cell->hitTest(cell->pill().convertPointTo({5, 5}, nullptr)), cell.get());
  EXPECT_EQ(cell->hitTest({100, 30}), cell.get());
  EXPECT_EQ(cell->hitTest({-5, 30}), nullptr);
  Event e;
  EXPECT_TRUE(cell->acceptsFirstMouse(e));
  cell->setHovered(HoverLift::group, Point{210, 100}, SliceRole::middle, false);
  EXPECT_EQ(cell->card().state().groupCenter, (Point{192, 100}));
  // Reconfiguring a recycled cell drops the lift.
  cell->configure(agent("", "x", true), "working", "Opus", false, false, false);
  EXPECT_EQ(cell->card().state().lift, HoverLift::none);
}

}  // namespace
}  // namespace gp
