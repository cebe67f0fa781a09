// The emoji picker: where its panel opens, its fixed layout, the grid's
// sections and cells, search from the keyboard, the category bar, the
// recent emoji, and which callback runs before or after it closes.
#include <gtest/gtest.h>

#include "app/shell/EmojiCatalog.h"
#include "app/shell/EmojiCell.h"
#include "app/shell/EmojiGridView.h"
#include "app/shell/EmojiIconPicker.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/EmojiPickerPlacement.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp {
namespace {

// Checks the emoji picker from its placement arithmetic up to key presses and clicks. The first
// test calls the origin function alone; the others share a fixture that opens the picker under an
// anchor, drives it through the presenter or the controller, and notes each callback together with
// the panel's state at that moment. Effects of presenter input are read after settle(). Screen
// positions grow upwards, while frames inside the picker count down from its top, so the two must
// not be mixed.
TEST(EmojiPickerPlacementTest, ThePanelStaysSixPointsInsideTheVisibleFrame) {
  const Size panel{300, 384};
  const Rect visible = Rect::make(0, 0, 1440, 876);
  struct Case {
    const char* what;
    Rect anchor;
    // Empty when there is no screen to stay inside; the origin is then used without any limit.
    std::optional<Rect> visible;
    Point origin;
  };
  // Below the anchor means a smaller y: 600 - 384 - 6 = 210. From an anchor at 200 that would be
  // -190, off the screen, so the panel goes above it: 200 + 22 + 6 = 228. On the screen 300 points
  // high neither side has room and the top edge wins: an origin of -90 puts the top at 294 and
  // lets the bottom hang off the screen.
  const std::vector<Case> cases{
      {"room below: under the anchor, 6 points away", Rect::make(100, 600, 22, 22), visible, {100, 600 - 384 - 6}},
      {"near the bottom: above the anchor", Rect::make(100, 200, 22, 22), visible, {100, 228}},
      {"near the right edge: 6 points inside it", Rect::make(1400, 600, 22, 22), visible, {1440 - 300 - 6, 210}},
      {"near the left edge: 6 points inside it", Rect::make(-40, 600, 22, 22), visible, {6, 210}},
      {"a screen too short: the top stays 6 points below the top", Rect::make(100, 100, 22, 22),
       Rect::make(0, 0, 1440, 300), {100, 300 - 384 - 6}},
      {"no screen: under the anchor as it is", Rect::make(-500, -500, 22, 22), std::nullopt, {-500, -890}},
  };
  for (const Case& c : cases) {
    const Point p = emojiPickerOrigin(c.anchor, panel, c.visible);
    EXPECT_DOUBLE_EQ(p.x, c.origin.x) << c.what;
    EXPECT_DOUBLE_EQ(p.y, c.origin.y) << c.what;
  }
}

class EmojiPickerTest : public test::WidgetFixture {
 protected:
  EmojiPickerTest() : presenter(app) {}

  // Opens the picker under a 22-point anchor and records its outcomes, with
  // whether the panel still showed when each callback ran.
  void open(Rect anchor = Rect::make(200, 600, 22, 22)) {
    // Each callback builds its note while it runs, so the text tells whether the picker called out
    // before or after closing. The notes add up across openings until a test clears them.
    EmojiPicker::Callbacks c;
    c.onPick = [this](const std::string& e) { outcomes.push_back("pick " + e + shownNote()); };
    c.onUpload = [this] { outcomes.push_back("upload" + shownNote()); };
    c.onRemove = [this] { outcomes.push_back("remove" + shownNote()); };
    picker.present(anchor, c);
    settle();
  }
  std::string shownNote() const {
    // A missing panel and a hidden one both read as closed: after Escape the panel is hidden but
    // still held, after a pick it is gone.
    return picker.activePanel() && picker.activePanel()->isVisible() ? " (shown)" : " (closed)";
  }
  // Needs an active controller, so call it only after open() and before the picker lets go of its
  // panel.
  EmojiIconPicker& controller() { return *picker.activeController(); }
  EmojiGridView& grid() { return controller().grid(); }
  // The section titles, top first.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    std::vector<std::pair<double, std::string>> byY;
    // The position goes first in the pair, so that the plain pair order sorts by it.
    for (const auto& [name, y] : grid().sectionOffsets()) byY.emplace_back(y, name);
    std::sort(byY.begin(), byY.end());
    for (auto& [y, name] : byY) out.push_back(name);
    return out;
  }
  // Cells come in subview order, which the tests below treat as reading order; subviews of other
  // types are left out. The pointers are borrowed from the grid, so fetch them again after
  // anything that changes its content.
  std::vector<EmojiCell*> cells() {
    std::vector<EmojiCell*> out;
    for (const auto& v : grid().subviews())
      if (auto* c = dynamic_cast<EmojiCell*>(v.get())) out.push_back(c);
    return out;
  }
  // The view must already sit in a window. The point goes through window coordinates to the
  // screen, since that is what the presenter's mouse calls take.
  Point onScreen(View& v, Point inView) {
    auto* w = dynamic_cast<Window*>(v.host());
    return w->convertPointToScreen(v.convertPointTo(inView, nullptr));
  }
  void type(const std::string& text) {
    // Sends one key press per byte, so the text must be ASCII.
    for (char ch : text) presenter.pressKey(0, std::string(1, ch));
    settle();
  }

  EmojiPicker picker{ctx};
  Presenter presenter;
  std::vector<std::string> outcomes;
};

TEST_F(EmojiPickerTest, OpensUnderTheAnchorAsAKeyFloatingPanelWithTheSearchFieldFocused) {
  open(Rect::make(200, 600, 22, 22));
  Panel* panel = picker.activePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->isKeyWindow());
  EXPECT_EQ(panel->level(), windowlevel::kPopUpMenu);
  EXPECT_FALSE(panel->hidesOnDeactivate());
  // The left edge is the anchor's, and the bottom lies at 600 - 384 - 6 = 210, as in the placement
  // test.
  EXPECT_EQ(panel->frame(), Rect::make(200, 600 - 384 - 6, 300, 384));
  EXPECT_EQ(panel->firstResponder(), &controller().search());
  // The fixed frames, from the top down.
  struct Part {
    const char* what;
    View& view;
    Rect frame;
  };
  // The parts fill the 384 points exactly: the scroll view ends at 82 + 254 = 336, the buttons
  // start 10 below it at 346 and end at 374, 10 from the bottom.
  const std::vector<Part> parts{
      {"search", controller().search(), Rect::make(10, 10, 280, 26)},
      {"categories", controller().categoryBar(), Rect::make(8, 44, 284, 28)},
      {"scroll", controller().scroll(), Rect::make(4, 82, 292, 254)},
      {"random", controller().randomButton(), Rect::make(10, 346, 84, 28)},
      {"upload", controller().uploadButton(), Rect::make(100, 346, 84, 28)},
  };
  for (const Part& p : parts) EXPECT_EQ(p.view.frame(), p.frame) << p.what;
  const Rect remove = controller().removeButton().frame();
  // Only a least width is fixed here; with the right edge held at 300 - 10 = 290, a wider button
  // reaches further left.
  EXPECT_GE(remove.size.width, 92);
  EXPECT_DOUBLE_EQ(remove.maxX(), 290);
  EXPECT_EQ(controller().categoryBar().arrangedSubviews().size(), 10u);
}

TEST_F(EmojiPickerTest, AGrownPickerKeepsEachPartOnItsEdges) {
  open();
  View& root = controller().view();
  root.setFrameSize({360, 444});  // 60 wider, 60 higher
  settle();
  struct Part {
    const char* what;
    View& view;
    Rect frame;
  };
  // Each frame is the opening one with 60 added where it gives way: search widens from 280 to 340,
  // the scroll view grows from 254 to 314 in height, and the buttons move down from 346 to 406.
  const std::vector<Part> parts{
      {"search stays on top and stretches", controller().search(), Rect::make(10, 10, 340, 26)},
      {"categories stay on top and stretch", controller().categoryBar(), Rect::make(8, 44, 344, 28)},
      {"the grid's scroll view takes the growth", controller().scroll(), Rect::make(4, 82, 352, 314)},
      {"random stays at the bottom left", controller().randomButton(), Rect::make(10, 406, 84, 28)},
      {"upload stays at the bottom left", controller().uploadButton(), Rect::make(100, 406, 84, 28)},
  };
  for (const Part& p : parts) EXPECT_EQ(p.view.frame(), p.frame) << p.what;
  EXPECT_DOUBLE_EQ(controller().removeButton().frame().maxX(), 350) << "remove stays at the bottom right";
  EXPECT_DOUBLE_EQ(controller().removeButton().frame().minY(), 406);
  // The grid is laid out again for the wider content: seven wider columns.
  EmojiCell* first = nullptr;
  // Stops at the first cell. If there is none, the last cast leaves null for the assertion to
  // catch.
  for (const auto& v : grid().subviews())
    if ((first = dynamic_cast<EmojiCell*>(v.get()))) break;
  ASSERT_NE(first, nullptr);
  // Seven columns share the width left by 8 points on each side, rounded down: 352 - 16 = 336
  // gives 48, while the opening width of 292 leaves 276 and gives 39.
  EXPECT_DOUBLE_EQ(first->frame().size.width, std::floor((352 - 16) / 7.0));
}

TEST_F(EmojiPickerTest, TheGridLaysSectionsOfSevenColumns) {
  open();
  // No recent emoji yet: the categories alone, Smileys first.
  std::vector<std::string> names;
  for (const EmojiCatalog::Category& c : EmojiCatalog::categories()) names.push_back(c.name(settings));
  EXPECT_EQ(titles(), names);
  const auto all = cells();
  ASSERT_EQ(all.size(), 649u);
  // The first column starts at 8 and each next one 39 further.
  const std::vector<double> xs{8, 47, 86, 125, 164, 203, 242};
  // Eight cells are enough to see the wrap: the last returns to x 8, one row of 34 lower, at 8 +
  // 22 + 34 = 64.
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(all[k]->frame().minX(), xs[k % 7]) << k;
    EXPECT_DOUBLE_EQ(all[k]->frame().size.width, 39) << k;
    EXPECT_DOUBLE_EQ(all[k]->frame().minY(), 8 + 22 + (k < 7 ? 0 : 34)) << k;
  }
  // Smileys: 66 emoji in 10 rows, then a gap of 6 before People's title.
  EXPECT_DOUBLE_EQ(grid().sectionOffsets().at("People"), 8 + 22 + 10 * 34 + 6);
  // The title is drawn in capitals, though the section's key in sectionOffsets() keeps the
  // category's own spelling.
  EXPECT_EQ(test::texts(*grid().layer()).front(), "SMILEYS");
}

TEST_F(EmojiPickerTest, TypingSearchesAndEscapeClearsThenCloses) {
  open();
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> titles;
    std::vector<std::string> firstEmoji;  // the first cells, in order
  };
  std::vector<std::string> categories;
  for (const EmojiCatalog::Category& c : EmojiCatalog::categories()) categories.push_back(c.name(settings));
  // The steps share one search field, so their order matters. Delete turns "tennis" into "tenni"
  // and the "s" restores it. Escape then empties the field before the two spaces, which are still
  // there when "tennis  " is typed, so that query has spaces on both sides. The last step adds
  // "zzqx" to it, and a word without a match leaves nothing.
  const std::vector<Step> steps{
      {"typing filters at once", [&] { type("tennis"); }, {"Results"}, {"🎾", "🏓"}},
      {"Delete edits the query", [&] { presenter.pressKey(keycode::kDelete, ""); settle(); type("s"); }, {"Results"},
       {"🎾", "🏓"}},
      {"two spaces are no query", [&] { presenter.pressKey(keycode::kEscape, ""); settle(); type("  "); }, categories,
       {"😀", "😃"}},
      {"spaces around a word are ignored", [&] { type("tennis  "); }, {"Results"}, {"🎾", "🏓"}},
      {"no result leaves the grid empty", [&] { type("zzqx"); }, {}, {}},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(titles(), s.titles) << s.what;
    const auto shown = cells();
    // Only the leading cells are compared; this keeps the loop below from reading past the end.
    ASSERT_GE(shown.size(), s.firstEmoji.size()) << s.what;
    for (size_t i = 0; i < s.firstEmoji.size(); ++i) EXPECT_EQ(shown[i]->emoji(), s.firstEmoji[i]) << s.what;
  }
  // Still the state after the last step: without results the grid takes a fixed height.
  EXPECT_DOUBLE_EQ(grid().frame().size.height, EmojiGridView::kEmptyHeight);
  // Escape with text clears it; Escape on an empty field closes the panel.
  presenter.pressKey(keycode::kEscape, "");
  settle();
  EXPECT_EQ(controller().search().stringValue(), "");
  EXPECT_TRUE(picker.activePanel()->isVisible());
  presenter.pressKey(keycode::kEscape, "");
  settle();
  ASSERT_NE(picker.activePanel(), nullptr);  // tidied by the next press or opening
  EXPECT_FALSE(picker.activePanel()->isVisible());
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(EmojiPickerTest, ACategoryButtonScrollsItsSectionToTheTopUnlessSearching) {
  open();
  const double animals = grid().sectionOffsets().at("Animals");
  controller().jumpToCategory("Animals");
  settle();
  // A section's offset in the grid is itself the scroll origin that brings it to the top.
  EXPECT_DOUBLE_EQ(controller().scroll().contentView().bounds().origin.y, animals);
  // Through the button itself, as a click.
  auto& bar = controller().categoryBar();
  // The buttons follow the catalogue's order, so index 3 is Food; the tooltip confirms it before
  // the click.
  View& food = *bar.arrangedSubviews()[3];
  EXPECT_EQ(food.toolTip(), "Food");
  presenter.click(onScreen(food, food.bounds().center()));
  settle();
  EXPECT_DOUBLE_EQ(controller().scroll().contentView().bounds().origin.y, grid().sectionOffsets().at("Food"));
  // While a query is typed the buttons do nothing.
  type("cat");
  // Read after typing, because the results replace the sections and can move the scroll position.
  const double before = controller().scroll().contentView().bounds().origin.y;
  controller().jumpToCategory("Flags");
  EXPECT_DOUBLE_EQ(controller().scroll().contentView().bounds().origin.y, before);
}

TEST_F(EmojiPickerTest, APickIsNotedAmongTheRecentEmojiBeforeTheCallerHears) {
  // Stored before opening, so that the picker starts with a Recent section of one cell.
  settings.setRecentEmojis({"🐱"});
  open();
  EXPECT_EQ(titles().front(), "Recent");
  EXPECT_EQ(cells().front()->emoji(), "🐱");
  // A click on the third Smileys cell (after the one recent emoji).
  EmojiCell& cell = *cells()[3];
  // Index 0 is the recent 🐱, so 1, 2 and 3 are 😀, 😃 and 😄.
  ASSERT_EQ(cell.emoji(), "😄");
  // Worked out before the press, because the release closes the picker and the cell must not be
  // used after that.
  const Point at = onScreen(cell, cell.bounds().center());
  presenter.moveMouse(at);
  settle();
  EXPECT_TRUE(cell.isHovered());
  presenter.mouseDown(at);
  EXPECT_TRUE(outcomes.empty());  // the press alone picks nothing
  presenter.mouseUp(at);
  settle();
  // The caller hears of the pick while the panel still shows; the panel is gone by the time input
  // has settled.
  EXPECT_EQ(outcomes, std::vector<std::string>{"pick 😄 (shown)"});
  EXPECT_EQ(picker.activePanel(), nullptr);
  EXPECT_EQ(settings.recentEmojis(), (std::vector<std::string>{"😄", "🐱"}));
  // Picking it again keeps it once, at the front.
  open();
  controller().randomTapped();
  // The random choice cannot be foreseen, so the newest recent emoji serves as the expected pick.
  const std::string random = settings.recentEmojis().front();
  EXPECT_EQ(outcomes.back(), "pick " + random + " (shown)");
  // Some emoji stand in the catalogue two or three times, so the test asks for more than zero, not
  // exactly one.
  EXPECT_EQ(std::count(EmojiCatalog::all().begin(), EmojiCatalog::all().end(), random) > 0, true);
}

TEST_F(EmojiPickerTest, EachOutcomeClosesThePickerInItsOrder) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string outcome;
  };
  // The points are in each button's own coordinates. The two notes differ on purpose: Upload calls
  // out once the panel is closed, Remove while it still shows.
  const std::vector<Case> cases{
      {"Upload closes first", [&] { presenter.click(onScreen(controller().uploadButton(), {20, 14})); }, "upload (closed)"},
      {"Remove closes after", [&] { presenter.click(onScreen(controller().removeButton(), {20, 14})); }, "remove (shown)"},
  };
  for (const Case& c : cases) {
    // Drops the previous case's note, so that each case must leave exactly one.
    outcomes.clear();
    open();
    c.act();
    settle();
    EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome}) << c.what;
    EXPECT_EQ(picker.activePanel(), nullptr) << c.what;
    // Neither outcome is a pick, so nothing joins the recent emoji.
    EXPECT_EQ(settings.recentEmojis(), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(EmojiPickerTest, APressOutsideThePanelOrANewOpeningClosesItWithoutACallback) {
  auto other = std::make_unique<Window>(app, Rect::make(700, 100, 300, 200), windowstyle::kTitled);
  int clicks = 0;
  auto target = std::make_shared<Button>("Other");
  target->setFrame(Rect::make(10, 10, 100, 30));
  target->setAction([&](Control&) { ++clicks; });
  other->contentView()->addSubview(target);
  other->orderFront();
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // The point {40, 25} falls on the other window's button, while {5, 5} lies outside both that
  // window and the panel.
  const std::vector<Case> cases{
      {"a click into another window of the app", [&] { presenter.click(other->convertPointToScreen({40, 25})); }},
      {"a press in another application", [&] { presenter.click({5, 5}); }},
      {"a new opening", [&] { open(Rect::make(600, 600, 22, 22)); }},
  };
  for (const Case& c : cases) {
    open();
    // Kept as a number, because the panel may be gone after the act and, in the last case,
    // activePanel() is already the new one.
    const uint32_t first = picker.activePanel()->windowNumber();
    c.act();
    settle();
    Window* before = app.windowWithNumber(first);
    // A window that no longer exists and one that is merely hidden both count as closed.
    EXPECT_FALSE(before && before->isVisible()) << c.what;
    EXPECT_TRUE(outcomes.empty()) << c.what;
  }
  // The press that closes the picker is passed on, not swallowed; only the first case clicks this
  // button.
  EXPECT_EQ(clicks, 1);  // the click still reached its target
  ASSERT_NE(picker.activePanel(), nullptr);
  // The panel from the last case is still open, at its own anchor: 600 - 384 - 6 = 210.
  EXPECT_EQ(picker.activePanel()->frame().origin, (Point{600, 210}));
  // A press inside the panel keeps it open.
  presenter.click(onScreen(controller().search(), {20, 10}));
  EXPECT_NE(picker.activePanel(), nullptr);
  // Closing from code takes effect at once, with no settle() before the check.
  picker.dismiss();
  EXPECT_EQ(picker.activePanel(), nullptr);
}

}  // namespace
}  // namespace gp
