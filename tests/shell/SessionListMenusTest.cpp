// The session list's menus, driven by a scripted user through the
// presenter: which menu a secondary click opens where, what each item does
// to the settings, the model and the icon files, the fade before a hide,
// and the emoji picker the icon menu opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings/IconImport.h"
#include "app/shell/EmojiCatalog.h"
#include "app/shell/EmojiCell.h"
#include "app/shell/EmojiGridView.h"
#include "app/shell/EmojiIconPicker.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/HeaderCell.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/TableRowView.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

using Items = std::vector<std::string>;

// Each test lays out a small list, plays a click or performs a menu item directly, and then checks
// settings, model, layers or the scripted user's records. The fixture gathers what the list
// reports: hide requests in a vector of strings and beeps in a counter, while the scripted user
// keeps the menus and open panels it was shown. An answer for a menu or panel has to be queued
// before the step that opens it, and a settle runs the pending work before rows or layers are read
// again.
const Items kIconMenu{"Edit Icon…", "Upload Image…", "Random Emoji", "-", "Remove Custom"};

class SessionListMenusTest : public test::ListFixture {
 protected:
  // The user is a member of this class, so it is destroyed before the inherited application; the
  // destructor detaches it first so that the application is not left with a dangling pointer.
  SessionListMenusTest() { app.setUser(&user); }
  ~SessionListMenusTest() override { app.setUser(nullptr); }

  // Rows: 0 alpha, 1 pts1, 2 its agent, 3 pts2, 4 beta, 5 pts4.
  void showSample() {
    // Two headers, three sessions and one agent make the six items checked at the end. The agent
    // row appears only because alpha's first session is expanded before the list is shown; a
    // second toggle would fold it again.
    SessionRow a = row("alpha", "working", 1);
    a.bgAgents = 1;
    a.agents = {agent("agent-1", loop.wallNow() - 30)};
    model.toggleAgentExpanded(a.tty);
    showList({a, row("alpha", "done", 2), row("beta", "needs", 4)});
    list->onHide = [this](const std::string& cwd, const std::string& folder) { hides.push_back(cwd + "|" + folder); };
    list->onBeep = [this] { ++beeps; };
    ASSERT_EQ(list->items().size(), 6u);
  }
  // Only for header rows, since the cell is looked up as a HeaderCell.
  Point badge(int r) { return centreOnScreen(cellAt<HeaderCell>(r)->iconAnchor()); }
  // Hits a header away from its badge, where the project menu opens instead of the icon menu.
  Point body(int r) { return onScreen(r, 0.45); }

  // The titles of the menu a click opens (closed again without a choice);
  // none when no menu opened.
  std::optional<Items> menuAt(Point p, MouseButton button = MouseButton::Right, Modifiers m = 0) {
    // The user's record only grows, so the count tells a new menu from an earlier one; without it,
    // a click that opens nothing would return the titles of the previous case.
    const size_t before = user.menus.size();
    presenter.click(p, button, 1, m);
    if (user.menus.size() == before) return std::nullopt;
    // A menu left open here would still be up when the next click arrives. The titles stay
    // readable afterwards because they come from the user's record.
    if (app.openMenu()) app.dismissMenu();
    return user.menus.back().items;
  }
  // Opens the menu at `p` and chooses `title` in it.
  void choose(Point p, const std::string& title) {
    // Queued before the click so that the choice is ready when the menu opens. The settle then
    // runs what the chosen action left pending, so callers can check results straight away.
    user.willChooseMenuItem(title);
    presenter.click(p, MouseButton::Right);
    settle();
    ASSERT_FALSE(user.menus.empty());
    // Fails when the menu did not offer the title. A failed assertion leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(user.menus.back().chosen, title);
  }
  std::string writePicture() {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    // A failed encoding becomes an empty string, and so an empty file. The check below is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    const std::string path = ::testing::TempDir() + "gp-menus-picture.png";
    EXPECT_TRUE(files::writeAtomic(path, encodeRgbaPng(16, 16, rgba).value_or("")).ok());
    return path;
  }

  ScriptedUser user;
  // One entry for each hide request, as cwd and folder joined by a bar, such as
  // "/work/alpha|alpha".
  std::vector<std::string> hides;
  int beeps = 0;
};

TEST_F(SessionListMenusTest, ASecondaryClickOpensTheMenuOfWhatItHits) {
  showSample();
  struct Case {
    const char* what;
    // Worked out when the case runs, so the point follows the rows as they are laid out then.
    std::function<Point()> at;
    MouseButton button;
    Modifiers modifiers;
    // nullopt means that no menu opened, which is different from a menu without items.
    std::optional<Items> items;
  };
  const Items project{"Pin \"alpha\"", "Hide \"alpha\""};
  const std::vector<Case> cases{
      {"a right click on a project header", [&] { return body(0); }, MouseButton::Right, 0, project},
      {"a control-click on a project header", [&] { return body(0); }, MouseButton::Left, modifier::kControl, project},
      {"a right click on the badge", [&] { return badge(0); }, MouseButton::Right, 0, kIconMenu},
      {"a control-click on the badge", [&] { return badge(0); }, MouseButton::Left, modifier::kControl, kIconMenu},
      {"a session row", [&] { return onScreen(1); }, MouseButton::Right, 0, std::nullopt},
      {"an agent row", [&] { return onScreen(2); }, MouseButton::Right, 0, std::nullopt},
      {"below the last row", [&] { return onScreen(5, 0.5, 2.5); }, MouseButton::Right, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menuAt(c.at(), c.button, c.modifiers), c.items) << c.what;
    // A control-click is a left press, which could also begin a drag; it must open the menu and
    // nothing else.
    EXPECT_EQ(app.draggingSession(), nullptr) << c.what;
  }
  // A pinned project offers Unpin; Chinese titles quote the name in corner brackets.
  model.togglePin("/work/beta");
  // The pin was set on the model directly, so the list needs a reload to show it. The rows are
  // then 0 beta, 1 pts4, 2 alpha, which is why alpha is clicked at row 2 below.
  list->reload(model.rows);
  settle();
  EXPECT_EQ(menuAt(body(0)), (Items{"Unpin", "Hide \"beta\""}));
  settings.setLanguage(AppSettings::Language::zh);
  settle();
  EXPECT_EQ(menuAt(body(2)), (Items{"置顶「alpha」", "隐藏「alpha」"}));
  EXPECT_EQ(menuAt(badge(2)), (Items{"编辑图标…", "上传图片…", "随机 emoji", "-", "移除自定义"}));
}

TEST_F(SessionListMenusTest, MenusOfOtherHeadersAndSortModes) {
  SessionRow desktop = row("x", "working", 7);
  desktop.isDesktop = true;
  desktop.desktopWid = 77;
  desktop.cwd = "Claude App";
  desktop.folder = "Claude";
  desktop.terminalApp.reset();
  showList({desktop, row("alpha", "done", 2)});
  // Found by project rather than by a fixed row, so the test does not depend on how the two
  // projects are sorted; -1 means not found.
  int header = -1;
  for (size_t i = 0; i < list->items().size(); ++i)
    if (const auto* h = list->items()[i].header(); h && h->kind.projectCwd() == "Claude App") header = static_cast<int>(i);
  ASSERT_GE(header, 0);
  EXPECT_EQ(menuAt(body(header)), (Items{"Pin \"Claude App\"", "Hide \"Claude App\""}));
  // Grouped by status, headers are status groups: none has a menu.
  settings.setSortMode(AppSettings::SortMode::status);
  settle();
  // Session rows have no menu either, so the check below would prove nothing unless row 0 is a
  // header.
  ASSERT_TRUE(list->items()[0].isHeader());
  EXPECT_EQ(menuAt(body(0)), std::nullopt);
}

TEST_F(SessionListMenusTest, RemoveCustomIsEnabledOnlyWhileTheProjectHasAnIcon) {
  showSample();
  // Asks the table for the menu without opening it, because the titles recorded for an opened menu
  // do not tell whether an item can be chosen. The event takes window coordinates, so the badge's
  // screen point is converted first.
  auto removeEnabled = [&] {
    const Point inWindow = window->convertPointFromScreen(badge(0));
    std::shared_ptr<Menu> menu = table().menuForEvent(Event::mouse(EventType::RightMouseDown, inWindow));
    EXPECT_TRUE(menu);
    return menu && menu->canChoose(menu->indexOfItemWithTitle("Remove Custom"));
  };
  EXPECT_FALSE(removeEnabled());
  // Nothing has been chosen yet, but alpha is already the project being edited.
  EXPECT_EQ(list->iconEditCwd(), "/work/alpha");
  settings.setCustomIcon(std::string("🦊"), "/work/alpha");
  settle();
  EXPECT_TRUE(removeEnabled());
}

TEST_F(SessionListMenusTest, PinMovesTheProjectFirstAndSavesIt) {
  showSample();
  choose(body(4), "Pin \"beta\"");
  EXPECT_TRUE(model.isPinned("/work/beta"));
  EXPECT_EQ(defaults.getStringList(ListModel::kPinnedKey), Items{"/work/beta"});
  ASSERT_TRUE(list->items()[0].header());
  EXPECT_EQ(list->items()[0].header()->folder, "beta");
  EXPECT_GE(layoutChanges, 1);
  // Beta's header has moved from row 4 to row 0, so the second click goes there; unpinning puts
  // alpha first again.
  choose(body(0), "Unpin");
  EXPECT_FALSE(model.isPinned("/work/beta"));
  EXPECT_EQ(list->items()[0].header()->folder, "alpha");
}

TEST_F(SessionListMenusTest, HideFadesTheProjectsRowsThenAsksTheOwner) {
  showSample();
  choose(body(0), "Hide \"alpha\"");
  // Header, both sessions and the agent row fade together; beta stays.
  for (int r : {0, 1, 2, 3}) EXPECT_TRUE(table().rowViewAtRow(r, false)->layer()->hasAnimations()) << r;
  for (int r : {4, 5}) EXPECT_FALSE(table().rowViewAtRow(r, false)->layer()->hasAnimations()) << r;
  EXPECT_TRUE(hides.empty());
  // Just past the end of the fade, since the owner is told only once it is over.
  advance(SessionListView::kHideFade + 0.05);
  EXPECT_EQ(hides, Items{"/work/alpha|alpha"});
  EXPECT_FALSE(settings.isHidden("/work/alpha"));  // the owner hides it

  // Without an owner's handler the list hides the project itself.
  list->onHide = nullptr;
  // The handler above only recorded the request, so alpha is still listed and beta's header is
  // still row 4.
  choose(body(4), "Hide \"beta\"");
  advance(1);
  EXPECT_TRUE(settings.isHidden("/work/beta"));
}

TEST_F(SessionListMenusTest, AHideOnlyMarksTheListAndTheFadeStartsInTheDisplayPass) {
  showSample();
  std::shared_ptr<Menu> menu = list->menuForRow(0);
  ASSERT_TRUE(menu);
  // Performed directly, with no settle, so the loop below sees the rows before any display pass
  // has run.
  ASSERT_TRUE(menu->performActionForItem(menu->indexOfItemWithTitle("Hide \"alpha\"")));
  for (int r : {0, 1, 2, 3}) {
    EXPECT_FALSE(table().rowViewAtRow(r, false)->layer()->hasAnimations()) << r;
    EXPECT_EQ(table().rowViewAtRow(r, false)->alpha(), 1) << r;
  }
  settle();
  for (int r : {0, 1, 2, 3}) {
    EXPECT_TRUE(table().rowViewAtRow(r, false)->layer()->hasAnimations()) << r;
    // The view's own alpha is already at its final value while the layer's animation still runs
    // towards it.
    EXPECT_EQ(table().rowViewAtRow(r, false)->alpha(), 0) << r;
  }
  EXPECT_TRUE(hides.empty());
  advance(SessionListView::kHideFade + 0.05);
  EXPECT_EQ(hides, Items{"/work/alpha|alpha"});
}

TEST_F(SessionListMenusTest, HidingAProjectScrolledOutOfViewHidesAtOnce) {
  std::vector<SessionRow> rows{row("alpha", "working", 1)};
  // Twelve zeta sessions make 15 rows with alpha's session and the two headers. At 46 a header and
  // 54 a session that is 794, far more than the 260 of the window, so row 0 can scroll out of
  // view.
  for (int i = 2; i < 14; ++i) rows.push_back(row("zeta", "working", i));
  showList(rows, {384, 260});
  list->onHide = [this](const std::string& cwd, const std::string& folder) { hides.push_back(cwd + "|" + folder); };
  const Point resting = onScreen(3);
  presenter.scroll(resting, 0, -600);
  settle();
  // With false the table does not create a missing row view, so null shows that row 0 has nothing
  // to fade.
  ASSERT_EQ(table().rowViewAtRow(0, false), nullptr);
  // The menu's item, as the scrolled list still builds it for alpha.
  std::shared_ptr<Menu> menu = list->menuForRow(0);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->performActionForItem(menu->indexOfItemWithTitle("Hide \"alpha\"")));
  // Neither a settle nor an advance comes first: the request is made within the action itself.
  EXPECT_EQ(hides, Items{"/work/alpha|alpha"});
}

TEST_F(SessionListMenusTest, IconItemsStoreTheProjectsIcon) {
  showSample();
  const std::string cwd = "/work/alpha";

  choose(badge(0), "Random Emoji");
  std::optional<CustomIcon> icon = settings.customIcon(cwd);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->kind, CustomIcon::Kind::emoji);
  EXPECT_EQ(settings.recentEmojis().front(), icon->text);
  // The emoji is random, so the test can only require that it comes from the catalogue and leads
  // the recent ones.
  const auto& all = EmojiCatalog::all();
  EXPECT_NE(std::find(all.begin(), all.end(), icon->text), all.end());

  choose(badge(0), "Remove Custom");
  EXPECT_FALSE(settings.customIcon(cwd));

  // A picture becomes a square PNG in the icons folder.
  user.willChooseFiles({writePicture()});
  choose(badge(0), "Upload Image…");
  icon = settings.customIcon(cwd);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->kind, CustomIcon::Kind::image);
  // For an image the icon's text is a file name inside the icons folder; for an emoji it is the
  // emoji itself.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(settings.iconsDir()) / icon->text));
  ASSERT_FALSE(user.openPanels.empty());
  const ScriptedUser::ShownOpenPanel& shown = user.openPanels.back();
  EXPECT_EQ(shown.prompt, "Use");
  EXPECT_EQ(shown.message, "Choose an image for this project's icon");
  EXPECT_TRUE(shown.files);
  EXPECT_FALSE(shown.folders);
  EXPECT_FALSE(shown.multiple);
  EXPECT_EQ(beeps, 0);

  // A file that is no image beeps and keeps the icon; a cancel keeps it silently.
  const std::string notImage = ::testing::TempDir() + "gp-menus-not-image.png";
  // The name ends in .png, so only the content can give the file away.
  ASSERT_TRUE(files::writeAtomic(notImage, "not a picture").ok());
  user.willChooseFiles({notImage});
  choose(badge(0), "Upload Image…");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(settings.customIcon(cwd), icon);
  user.willCancelOpenPanel();
  choose(badge(0), "Upload Image…");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(settings.customIcon(cwd), icon);
}

TEST_F(SessionListMenusTest, EditIconOpensThePickerUnderTheBadge) {
  showSample();
  // Converted through the window to screen coordinates, the ones the panel's frame uses.
  const Rect anchor = window->convertRectToScreen(
      cellAt<HeaderCell>(0)->iconAnchor().convertRectTo(cellAt<HeaderCell>(0)->iconAnchor().bounds(), nullptr));
  choose(badge(0), "Edit Icon…");
  Panel* panel = list->iconPicker().activePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_DOUBLE_EQ(panel->frame().minX(), anchor.minX());
  // y grows upwards, so the panel's top edge lies 6 below the badge's bottom edge: a badge ending
  // at 700 puts it at 694.
  EXPECT_DOUBLE_EQ(panel->frame().maxY(), anchor.minY() - 6);

  // A click on the first emoji makes it alpha's icon and a recent emoji.
  EmojiIconPicker& picker = *list->iconPicker().activeController();
  // The grid may hold other views too, so the search stops at the first one that is an EmojiCell.
  EmojiCell* first = nullptr;
  for (const auto& v : picker.grid().subviews())
    if ((first = dynamic_cast<EmojiCell*>(v.get()))) break;
  ASSERT_NE(first, nullptr);
  // The cell sits in the picker's own window, so its point must be converted through that window
  // and not the list's.
  auto* pw = dynamic_cast<Window*>(first->host());
  presenter.click(pw->convertPointToScreen(first->convertPointTo(first->bounds().center(), nullptr)));
  settle();
  EXPECT_EQ(settings.customIcon("/work/alpha"), CustomIcon::emoji("😀"));
  EXPECT_EQ(settings.recentEmojis(), Items{"😀"});
  EXPECT_EQ(list->iconPicker().activePanel(), nullptr);

  // Remove in the picker drops the icon.
  choose(badge(0), "Edit Icon…");
  list->iconPicker().activeController()->removeTapped();
  EXPECT_FALSE(settings.customIcon("/work/alpha"));
  // Upload closes the picker, then asks for a picture.
  choose(badge(0), "Edit Icon…");
  user.willCancelOpenPanel();
  // Earlier panels stay in the record, so the check is for exactly one more.
  const size_t panels = user.openPanels.size();
  list->iconPicker().activeController()->uploadTapped();
  EXPECT_EQ(user.openPanels.size(), panels + 1);
  EXPECT_EQ(list->iconPicker().activePanel(), nullptr);
}

}  // namespace
}  // namespace gp
