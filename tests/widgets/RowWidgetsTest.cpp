// The widgets of session and agent rows as views: the status capsule, the
// group card's hover, the usage columns and the agent widgets, read from the
// layer and view trees after the display cycle ran.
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
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/ViewHost.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

using test::firstSubview;
using test::layerNamed;
using test::texts;
using test::textOf;
using test::viewNamed;

// Drives the row widgets through their configure calls and checks the colours, texts and frames
// that result. A widget goes into a window with show(), and settle() runs the cycle that applies a
// change, so layer state set during display is read after it. The usage column test needs no
// window: it sizes, lays out and displays its view by hand. Steps build on one another, since the
// theme and settings switches made early in a test stay in force for its later lines. agent()
// supplies sample agents, while palette() looks up the current theme at the call, so its result
// follows a theme switch.
class RowWidgetsTest : public test::WidgetFixture {
 protected:
  // An end of 0 goes with a running agent. A finished one ran from 125 s ago to 5 s ago, which is
  // 120 s, so both kinds read "2m" and the expected figures stay the same for either.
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
  const ThemePalette& palette() { return settings.currentTheme().palette; }
};

TEST_F(RowWidgetsTest, CapsuleColoursPerPillStyle) {
  auto cap = std::make_shared<CapsuleLabel>(ctx);
  cap->configure(St::needs, "Needs Attention");
  show(cap);
  // This reference is kept across the theme switch below, so the test also relies on configure()
  // updating the same Label and not replacing it.
  const Label& label = *firstSubview<Label>(*cap);
  EXPECT_EQ(texts(*cap->layer()), std::vector<std::string>{"Needs Attention"});
  EXPECT_EQ(label.textLayer().foregroundColor, Color::white(1));
  EXPECT_EQ(cap->layer()->backgroundColor, Status::fill(St::needs, settings).light);
  EXPECT_EQ(cap->intrinsicContentSize().height, 22);
  // The text has 20 points of horizontal padding in total.
  EXPECT_NEAR(cap->intrinsicContentSize().width, label.intrinsicContentSize().width + 20, 1e-9);
  useTheme("clay");
  cap->setAppearance(Appearance::Dark);
  cap->configure(St::done, "Done");
  cap->setFrameSize({60, 22});
  settle();
  EXPECT_EQ(label.textLayer().foregroundColor, Status::fill(St::done, settings).dark);
  // The style has to be read after the switch to clay, because it depends on the current theme.
  // Here the status colour moves from the capsule's fill to its text, and the bed colour goes
  // behind it.
  const PillStyle style = Status::pillStyle(settings);
  EXPECT_EQ(cap->layer()->backgroundColor, Status::pillBed(St::done, style.bed, settings).dark);
  // Half of the 22-point height, which makes the ends full half circles.
  EXPECT_EQ(cap->layer()->cornerRadius, 11);
}

// setHover() compares the new state with the stored one and asks for a display when something
// differs. The settle() calls between the steps clear needsDisplay(), otherwise a flag left by an
// earlier step would hide a wrong answer.
TEST_F(RowWidgetsTest, GroupCardHoverReappliesOnlyOnChange) {
  auto card = std::make_shared<GroupCard>(ctx);
  show(card, Size{300, 64});
  const auto fill = layerNamed(*card, "fill");
  card->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  EXPECT_FALSE(card->needsDisplay());
  card->setHover(HoverLift::group, Point{150, 10}, SliceRole::top, false);
  EXPECT_TRUE(card->needsDisplay());
  settle();
  card->setHover(HoverLift::group, Point{150, 10}, SliceRole::top, false);
  EXPECT_FALSE(card->needsDisplay());
  // The lift and the role are unchanged; a centre that moves by 2 points is enough, because the
  // scale turns about that point.
  card->setHover(HoverLift::group, Point{150, 12}, SliceRole::top, false);
  EXPECT_TRUE(card->needsDisplay());
  settle();
  EXPECT_EQ(fill->transform, AffineTransform::scale(1.012, 1.012, {150, 12}));
  EXPECT_EQ(fill->backgroundColor, palette().cardFillHover.light);  // the group's top slice
  card->setHover(HoverLift::card, std::nullopt, std::nullopt, true);
  settle();
  const auto* lift = fill->animation("backgroundColor");
  ASSERT_TRUE(lift);  // animated 0.16 s
  EXPECT_EQ(lift->duration, 0.16);
  // 0.2 s lies past the 0.16 s duration, so the animation has ended and must be gone from the
  // layer.
  advance(0.2);
  EXPECT_FALSE(fill->animation("backgroundColor"));  // the cycle delivered its end
  card->setHover(HoverLift::none, std::nullopt, std::nullopt, false);
  settle();
  EXPECT_TRUE(fill->transform.isIdentity());
}

// Total width is the sum of what the settings leave on: 48 for the duration, 48 for the tokens, 48
// for the percentage and 70 for the model, which makes 214. Switching a part off moves the later
// columns left by its share.
TEST_F(RowWidgetsTest, UsageColumnsFollowTheSettings) {
  auto m = std::make_shared<UsageMetricsView>(ctx);
  // A short text leaves every column at its fixed place.
  const AttributedString shortMeta("ab", {Theme::rounded(10.5, FontWeight::Medium), Color::rgb(0, 0, 0)});
  // The view is in no window here, so no cycle does this work. The frame must be set before
  // layout, and layout and display must run before frames and layer colours are read.
  auto configure = [&](const AttributedString& meta) {
    m->configure(meta, 37, "Opus");
    m->setFrameSize(m->intrinsicContentSize());
    m->layoutSubtreeIfNeeded();
    m->displayIfNeeded();
  };
  auto chipText = [](const View& chip) { return texts(*chip.layer()).at(0); };
  // Each chip starts at its column unless the element before it (plus the
  // 6-point gap) reaches further; nothing runs past the trailing edge.
  auto expectColumns = [&](double pctCol, double modelCol) {
    const Rect meta = m->metaTextView()->frame(), pct = m->pctChipView()->frame(),
               model = m->modelChipView()->frame();
    // An empty text adds no gap, so the first chip can start at 0.
    const double afterMeta = meta.width() > 0 ? meta.maxX() + 6 : 0;
    EXPECT_EQ(pct.minX(), std::max(pctCol, afterMeta));
    // The furthest of the three positions wins. A percentage chip 40 wide at 96 ends at 136, and
    // 136 + 6 = 142 leaves the model at 144; one 50 wide would push it to 152.
    EXPECT_EQ(model.minX(), std::max({modelCol, afterMeta, pct.width() > 0 ? pct.maxX() + 6 : 0}));
    EXPECT_LE(model.maxX(), m->bounds().size.width + 1e-9);
  };
  configure(shortMeta);
  EXPECT_EQ(m->intrinsicContentSize(), (Size{214, 16}));
  EXPECT_EQ(m->pctChipView()->frame().origin.x, 96);
  expectColumns(96, 144);
  EXPECT_EQ(chipText(*m->pctChipView()), "37%");
  EXPECT_EQ(m->pctChipView()->layer()->backgroundColor, palette().usageGreen.light.withAlpha(0.18));
  EXPECT_EQ(chipText(*m->modelChipView()), "Opus");

  // The real text of a row keeps the columns too.
  configure(UsageText::usageText(settings, 3725, 12'400));
  // 3725 s is 1.03 hours, shown with one decimal, and 12,400 tokens are shortened to 12k. The tab
  // between them carries the tokens to their own column.
  EXPECT_EQ(m->metaTextView()->attributedText()->text(), "⏱ 1.0h\t◆ 12k");
  expectColumns(96, 144);
  EXPECT_EQ(m->pctChipView()->frame().origin.x, 96);

  settings.setShowDuration(false);
  configure(shortMeta);
  // 96 less the 48 of the duration column.
  EXPECT_EQ(m->pctChipView()->frame().origin.x, 48);
  expectColumns(48, 96);

  settings.setShowDuration(true);
  settings.setContextGaugeStyle(prefs::ContextGaugeStyle::bar);
  configure(shortMeta);
  EXPECT_TRUE(m->pctChipView()->isEmpty());
  EXPECT_EQ(m->pctChipView()->intrinsicContentSize(), (Size{0, 0}));
  EXPECT_EQ(m->modelChipView()->frame().origin.x, 96);  // an empty capsule claims no room
  // 214 less the 48 of the percentage, which the bar style takes out of its capsule.
  EXPECT_EQ(m->intrinsicContentSize().width, 166);

  settings.setContextGaugeStyle(prefs::ContextGaugeStyle::capsule);
  settings.setShowModelLabel(false);
  configure(shortMeta);
  EXPECT_TRUE(m->modelChipView()->isEmpty());
  EXPECT_EQ(m->modelChipView()->layer()->backgroundColor, Color::clear());
  EXPECT_EQ(m->modelChipView()->frame().size.width, 0);
  // 214 less the 70 of the model column.
  EXPECT_EQ(m->intrinsicContentSize().width, 144);

  settings.setShowDuration(false);
  settings.setShowTokens(false);
  configure({});
  // With duration, tokens and model off, the percentage column is all that remains.
  EXPECT_EQ(m->intrinsicContentSize().width, 48);
  m->configure({}, 37, "Opus", true);
  // The fourth argument adds another 48 points, even though the model label is still off.
  EXPECT_EQ(m->intrinsicContentSize().width, 96);
  configure({});
  // A negative percentage empties the chip and clears its background, although the capsule style
  // is on.
  m->configure({}, -1, "Opus");
  m->displayIfNeeded();
  EXPECT_TRUE(m->pctChipView()->isEmpty());
  EXPECT_EQ(m->pctChipView()->layer()->backgroundColor, Color::clear());
}

// The first argument of configure() is the count, and 0 hides the badge and stops its pulse
// whatever the second says. The second one picks the chevron: up for true, down for false.
TEST_F(RowWidgetsTest, AgentBadgeCountsChevronAndPulse) {
  auto badge = std::make_shared<AgentBadge>(ctx);
  show(badge);
  const auto pulse = layerNamed(*badge, "pulse");
  const SymbolView& chevron = *firstSubview<SymbolView>(*badge);
  badge->configure(0, false);
  EXPECT_TRUE(badge->isHidden());
  badge->configure(3, false);
  settle();
  EXPECT_FALSE(badge->isHidden());
  EXPECT_EQ(texts(*badge->layer()), std::vector<std::string>{"🤖 ×3"});
  EXPECT_EQ(chevron.symbol(), "chevron.down");
  auto* group = dynamic_cast<const AnimationGroup*>(pulse->animation("agentPulse"));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->duration, 1.9);
  // Starting from the shared motion epoch and not from the moment of configuring keeps badges that
  // appear at different times in step.
  EXPECT_EQ(group->beginTime, ctx.motion().epoch());
  const auto bg = std::static_pointer_cast<GradientLayer>(layerNamed(*badge, "bg"));
  ASSERT_EQ(bg->colors.size(), 2u);
  EXPECT_EQ(bg->colors[0], palette().agentAccent.light);
  badge->configure(3, true);
  EXPECT_EQ(chevron.symbol(), "chevron.up");
  badge->configure(0, true);
  EXPECT_TRUE(badge->isHidden());
  EXPECT_FALSE(pulse->animation("agentPulse"));
  // The pulse comes back when a counting badge enters another window.
  badge->configure(2, true);
  settle();
  // The animation is taken off by hand and configure() is not called again, so the pulse found
  // below can come only from entering the window.
  pulse->removeAllAnimations();
  show(badge);
  EXPECT_TRUE(pulse->animation("agentPulse"));
}

// The same cell is configured twice with opposite data, so parts filled the first time must be
// reset. The name falls back from the description to the type and then to "Agent"; the model falls
// back from the agent's own to the one passed in.
TEST_F(RowWidgetsTest, AgentCellConfiguresEveryPart) {
  settings.setShowStepLabel(true);
  auto cell = std::make_shared<AgentCell>(ctx, "agent");
  AgentInfo a = agent("worker-explore", "", true);
  a.model = "sonnet";
  cell->configure(a, St::needs, "Opus", true, false, false);
  show(cell, Size{420, 46});
  auto text = [&](const char* part) { return textOf(*layerNamed(*cell, part)); };
  auto shape = [&](const char* part) { return std::static_pointer_cast<ShapeLayer>(layerNamed(*cell, part)); };
  EXPECT_EQ(cell->identifier(), "agent");
  // A nested middle slice with the seam along its top.
  EXPECT_EQ(layerNamed(*cell, "fill")->maskedCorners, CornerMask{0});
  EXPECT_EQ(layerNamed(*cell, "fill")->backgroundColor, palette().agentSegmentFill.light);
  EXPECT_EQ(shape("divider")->strokeColor, palette().agentSeam.light);
  // The card is 384 wide (420 less 18 on either side) and its layer's y axis points up, so a line
  // half a point inside the top edge lies at 46 - 0.5 = 45.5.
  EXPECT_EQ(shape("divider")->path.bounds(), Rect::make(0.5, 45.5, 383, 0));
  EXPECT_TRUE(layerNamed(*cell, "node")->animation("agentNodeBlink"));
  EXPECT_EQ(layerNamed(*cell, "line")->frame().height(), 46);  // runs on past the node
  EXPECT_EQ(text("name"), "worker-explore");
  EXPECT_EQ(texts(*layerNamed(*cell, "tag")), std::vector<std::string>{"explore"});
  EXPECT_EQ(firstSubview<Label>(*viewNamed(*cell, "tag"))->textColor(), palette().agentAccent);
  EXPECT_EQ(text("meta"), "⏱ 2m\t◆ 12k");
  EXPECT_EQ(texts(*layerNamed(*cell, "model")), std::vector<std::string>{"Sonnet"});
  EXPECT_EQ(text("step"), "▸ Reading files");
  EXPECT_EQ(texts(*layerNamed(*cell, "status")), std::vector<std::string>{"Running"});
  // Placed from the top: the name's bottom 1 above the centre, the figures' top 1 below it.
  EXPECT_EQ(viewNamed(*cell, "card")->frame(), Rect::make(18, 0, 384, 46));
  EXPECT_EQ(firstSubview<AgentAxisView>(*cell)->frame(), Rect::make(49, 0, 14, 46));
  EXPECT_EQ(viewNamed(*cell, "status")->frame().maxX(), 18 + 384 - 14);
  // The cell's views count y downwards and its centre is at 23, hence 22 here and 24 for the top
  // of the figures.
  EXPECT_EQ(viewNamed(*cell, "name")->frame().maxY(), 22);
  EXPECT_EQ(viewNamed(*cell, "name")->frame().minX(), 18 + 55);
  EXPECT_EQ(viewNamed(*cell, "usage")->frame().minY(), 24);

  AgentInfo done = agent("", "", false);
  settings.setShowStepLabel(false);
  settings.setShowStatusLabels(false);
  cell->configure(done, St::idle, "Opus", false, true, true);
  settle();
  // With y pointing up in the layer, the two min-Y corners are the bottom ones.
  EXPECT_EQ(layerNamed(*cell, "fill")->maskedCorners, kCornerMinXMinY | kCornerMaxXMinY);  // a bottom slice
  EXPECT_EQ(shape("divider")->strokeColor, palette().divider.light);
  EXPECT_FALSE(layerNamed(*cell, "node")->animation("agentNodeBlink"));
  EXPECT_EQ(layerNamed(*cell, "line")->frame().height(), 23);  // stops at the node
  EXPECT_EQ(text("name"), "Agent");
  EXPECT_TRUE(viewNamed(*cell, "tag")->isHidden());
  EXPECT_EQ(viewNamed(*cell, "tag")->frame().size.width, 0);
  EXPECT_EQ(text("meta"), "⏱ 2m\t◆ 12k");
  EXPECT_EQ(texts(*layerNamed(*cell, "model")), std::vector<std::string>{"Opus"});
  EXPECT_EQ(text("step"), "");
  EXPECT_TRUE(viewNamed(*cell, "status")->isHidden());
  EXPECT_EQ(viewNamed(*cell, "status")->frame().size.width, 0);
  // The figures' colours follow the cell into dark mode by themselves.
  cell->setAppearance(Appearance::Dark);
  settle();
  // The cast is unchecked and relies on the layer named "meta" being a TextLayer. Its first run is
  // the work time, drawn in the usage green.
  const auto& meta = static_cast<const TextLayer&>(*layerNamed(*cell, "meta"));
  ASSERT_TRUE(meta.attributedString);
  EXPECT_EQ(meta.attributedString->runs()[0].style.color, palette().usageGreen.dark);
}

TEST_F(RowWidgetsTest, AgentCellIsOneTargetAndPassesHoverToItsCard) {
  auto cell = std::make_shared<AgentCell>(ctx, "agent");
  cell->configure(agent("general-purpose", "Scan", true), St::working, "Opus", false, false, false);
  show(cell, Size{420, 46});
  EXPECT_EQ(texts(*layerNamed(*cell, "tag")), std::vector<std::string>{"general"});
  // The point lies on the status capsule, yet the cell itself must answer, so that a click on a
  // part inside still counts as a click on the row.
  EXPECT_EQ(cell->hitTest(viewNamed(*cell, "status")->convertPointTo({5, 5}, nullptr)), cell.get());
  EXPECT_EQ(cell->hitTest({100, 30}), cell.get());
  EXPECT_EQ(cell->hitTest({-5, 30}), nullptr);
  Event e;
  EXPECT_TRUE(cell->acceptsFirstMouse(e));
  // The group centre, in the cell's (flipped) coordinates, reaches the card in its own.
  cell->setHovered(HoverLift::group, Point{210, 10}, SliceRole::middle, false);
  settle();
  // The card starts 18 points in and its y axis is flipped: 210 - 18 = 192 and 46 - 10 = 36.
  EXPECT_EQ(layerNamed(*cell, "fill")->transform, AffineTransform::scale(1.012, 1.012, {192, 36}));
  // Reconfiguring a recycled cell drops the lift.
  cell->configure(agent("", "x", true), St::working, "Opus", false, false, false);
  settle();
  EXPECT_TRUE(layerNamed(*cell, "fill")->transform.isIdentity());
}

}  // namespace
}  // namespace gp
