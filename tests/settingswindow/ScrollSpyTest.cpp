// The pills and the page follow each other: the spy selects the last header
// reached, a pill click scrolls its header to just below the bar without the
// selection flickering on the way, a short page scrolls only as far as it
// can, and the page opens at the top or where a theme pick asked.
#include "app/settingswindow/ScrollSpy.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

TEST(ScrollSpyRules, TheActiveSectionAndTheJumpOffset) {
  const std::vector<double> tops{10, 300, 600, 900, 1200, 1500};
  struct Case {
    double offset, visible, page;
    std::vector<double> tops;
    std::optional<int> active;
  };
  const std::vector<Case> cases = {
      {0, 400, 2000, tops, 0},
      {271, 400, 2000, tops, 0},     // 29 points above the second header
      {272, 400, 2000, tops, 1},     // 28 points above it
      {1000, 400, 2000, tops, 3},
      {1472, 400, 2000, tops, 5},
      {1595, 400, 2000, {10, 300, 600, 900, 1200, 1900}, 4},
      {1596, 400, 2000, {10, 300, 600, 900, 1200, 1900}, 5},  // within 4 of the end
      {0, 400, 300, tops, 5},        // the whole page shows
      {500, 400, 2000, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scrollspy::activeSection(c.offset, c.visible, c.page, c.tops), c.active) << "offset " << c.offset;
  }
  struct Jump {
    double top, visible, page, offset;
  };
  for (const Jump& j : {Jump{500, 400, 2000, 488}, Jump{5, 400, 2000, 0}, Jump{1900, 400, 2000, 1600},
                        Jump{200, 400, 300, 0}}) {
    EXPECT_EQ(scrollspy::jumpOffset(j.top, j.visible, j.page), j.offset) << "top " << j.top;
  }
}

class SettingsScrolling : public SettingsFixture {
 protected:
  void scrollTo(double y) {
    pane->scrollView().contentView().scrollToPoint({0, y});
    settle();
  }
  double maxOffset() const {
    return pane->page().frame().size.height - pane->scrollView().contentView().bounds().size.height;
  }
};

TEST_F(SettingsScrolling, ScrollingByHandSelectsThePillOfTheLastHeaderReached) {
  open({560, 500});
  for (int i = 1; i < SettingsPane::kSectionCount; ++i) {
    SCOPED_TRACE(i);
    const double reached = pane->headerTop(i) - scrollspy::kHeaderSlack;
    if (reached > maxOffset() - scrollspy::kEndSlack) break;  // the end selects the last pill
    scrollTo(reached - 1);
    EXPECT_EQ(pill(), i - 1);
    scrollTo(reached);
    EXPECT_EQ(pill(), i);
  }
  scrollTo(maxOffset());
  EXPECT_EQ(pill(), 5);
  scrollTo(0);
  EXPECT_EQ(pill(), 0);
}

TEST_F(SettingsScrolling, APillClickSelectsAtOnceAndScrollsItsHeaderBelowTheBarWithoutFlicker) {
  open({560, 500});
  std::vector<std::optional<int>> seen;
  Subscription watch =
      pane->scrollView().contentView().observeBoundsChanges([&](ClipView&) { seen.push_back(pill()); });
  const double target = pane->headerTop(3) - scrollspy::kJumpMargin;
  presenter.click(middleOf(*pane->sectionBar().pills()[3]));
  EXPECT_EQ(pill(), 3);
  advance(SettingsPane::kJumpSeconds / 2);
  EXPECT_GT(offset(), 0);
  EXPECT_LT(offset(), target);
  advance(SettingsPane::kJumpSeconds);
  EXPECT_DOUBLE_EQ(offset(), target);
  EXPECT_EQ(pane->headerTop(3) - offset(), 12);
  ASSERT_FALSE(seen.empty());
  for (const auto& p : seen) EXPECT_EQ(p, 3);  // the sections passed never lit up

  // The spy is back once the jump ended.
  scrollTo(0);
  EXPECT_EQ(pill(), 0);
}

TEST_F(SettingsScrolling, APageThatCannotScrollThatFarStopsAtItsEndAndKeepsTheLastPill) {
  open({560, 1400});
  ASSERT_GT(pane->headerTop(5) - scrollspy::kJumpMargin, maxOffset());
  presenter.click(middleOf(*pane->sectionBar().pills()[5]));
  advance(1);
  EXPECT_DOUBLE_EQ(offset(), maxOffset());
  EXPECT_EQ(pill(), 5);
  scrollTo(maxOffset() - 3);  // still within 4 of the end
  EXPECT_EQ(pill(), 5);
  scrollTo(maxOffset() - 5);
  EXPECT_NE(pill(), 5);
}

TEST_F(SettingsScrolling, APaneBuiltAnewLightsTheSectionItShowsOnceLaidOut) {
  // A rebuild (a language switch) shows the new pane's tab before its
  // window has laid it out: the first pill, in either language.
  for (auto language : {AppSettings::Language::zh, AppSettings::Language::en}) {
    SCOPED_TRACE(static_cast<int>(language));
    settings.setLanguage(language);
    // As the main window made anew does: the tab first, then the window shows.
    pane = std::make_shared<SettingsPane>(ctx, services());
    window = std::make_unique<Window>(app, Rect::make(100, 50, 560, 500), windowstyle::kBorderless);
    window->setContentView(pane);
    pane->paneDidAppear();
    window->makeKeyAndOrderFront();
    settle();
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(pill(), 0);
  }
}

TEST_F(SettingsScrolling, ComingIntoViewStartsAtTheTopUnlessADeepLinkWaits) {
  open({560, 500});
  scrollTo(900);
  ASSERT_NE(pill(), 0);
  pane->paneDidDisappear();
  pane->paneDidAppear();
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(pill(), 0);

  deepLink.section = 1;
  pane->paneDidDisappear();
  pane->paneDidAppear();
  EXPECT_EQ(pane->headerTop(1) - offset(), scrollspy::kJumpMargin);
  EXPECT_EQ(pill(), 1);
  EXPECT_FALSE(deepLink.section);

  // A section that does not exist is dropped; the page stays where it is.
  deepLink.section = 9;
  pane->paneDidAppear();
  EXPECT_FALSE(deepLink.section);
  EXPECT_EQ(pill(), 1);
  EXPECT_EQ(pane->headerTop(1) - offset(), scrollspy::kJumpMargin);
}

TEST_F(SettingsScrolling, APickedThemeChangesOnTheNextTurnAndTheNextPaneOpensAtTheThemeSection) {
  open({560, 500});
  pane->pickTheme("clay");
  EXPECT_EQ(deepLink.section, 1);
  EXPECT_EQ(settings.themeID(), "default");  // not inside the click
  settle();
  EXPECT_EQ(settings.themeID(), "clay");
  EXPECT_EQ(notes, std::vector<std::string>{std::string(AppSettings::themeDidChange)});

  // The windows are rebuilt: a new pane opens at the Theme section.
  open({560, 500});
  EXPECT_EQ(pill(), 1);
  EXPECT_EQ(pane->headerTop(1) - offset(), scrollspy::kJumpMargin);

  // The theme in force: nothing changes now, and the link waits for the next appearance.
  pane->pickTheme("clay");
  settle();
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(deepLink.section, 1);
  scrollTo(0);
  pane->paneDidAppear();
  EXPECT_EQ(pill(), 1);
}

TEST_F(SettingsScrolling, EditingColoursShowsTheDisplaySectionAtOnce) {
  open({560, 500});
  pane->showDisplaySection();
  EXPECT_EQ(pane->headerTop(2) - offset(), scrollspy::kJumpMargin);
  EXPECT_EQ(pill(), 2);
}

}  // namespace
}  // namespace gp::test
