// Menus, alerts, the open panel and the colour panel, answered by a
// scripted user or by clicks on what they put on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/Alert.h"
#include "tests/support/TempDir.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/PopUpButton.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Drives menus, alerts, the open panel and the colour panel in two ways: a scripted user whose
// answers are queued beforehand, or clicks and keys sent through the presenter to what is on
// screen. A scripted answer has to be queued before popUp or runModal, because those return only
// once they are answered. Where no answer is queued for a modal run, the loop's nested run handler
// plays the person while the call is still running. Menu actions write to chosen, and the scripted
// user keeps a record of each request, which the tests check afterwards.
class MenuAndAlertTest : public WindowFixture {
 protected:
  // The rows are Pin 0, separator 1, Hide 2, Disabled 3 and No action 4; the click test addresses
  // them by these indices. The actions capture the fixture, so the menu must not be used after it
  // is gone.
  std::shared_ptr<Menu> makeMenu() {
    auto menu = std::make_shared<Menu>("Row");
    menu->addItem("Pin", [this](MenuItem& item) { chosen.push_back(item.title()); });
    menu->addItem(MenuItem::separator());
    MenuItem& hide = menu->addItem("Hide", [this](MenuItem& item) {
      // The result is dereferenced without a check, so Hide must carry a std::string before it can
      // be chosen.
      chosen.push_back(item.title() + ":" + *item.representedAs<std::string>());
    });
    hide.setRepresentedObject(std::string("/work/a"));
    // This item has an action, so it is the explicit setEnabled(false) that keeps it from being
    // chosen, unlike the item below.
    menu->addItem("Disabled", [this](MenuItem& item) { chosen.push_back(item.title()); }).setEnabled(false);
    menu->addItem("No action", nullptr);
    return menu;
  }
  // Titles in the order their actions ran; a test that pops up several menus clears it between
  // them.
  std::vector<std::string> chosen;
};

TEST_F(MenuAndAlertTest, ScriptedUserChoosesMenuItemsThatCanBeChosen) {
  auto w = titled(Rect::make(100, 100, 300, 200));
  w->orderFront();
  struct Case {
    const char* answer;  // nullptr: dismiss
    bool chosen;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      {"Pin", true, {"Pin"}},
      {"Hide", true, {"Hide:/work/a"}},  // the represented object travels with the item
      {"Disabled", false, {}},
      {"No action", false, {}},  // autoenabling disables items without an action
      {"Missing", false, {}},
      {nullptr, false, {}},
  };
  for (const auto& c : cases) {
    chosen.clear();
    int closed = 0;
    auto menu = makeMenu();
    // Capturing the local counter by reference works because popUp finishes, closing included,
    // before it returns.
    menu->onDidClose = [&](Menu&) { ++closed; };
    if (c.answer)
      user.willChooseMenuItem(c.answer);
    else
      user.willDismissMenu();
    // The result is true only when an item was really chosen, so naming a disabled or missing item
    // counts the same as dismissing.
    EXPECT_EQ(menu->popUp({10, 10}, *w->contentView()), c.chosen) << (c.answer ? c.answer : "dismiss");
    EXPECT_EQ(chosen, c.actions) << (c.answer ? c.answer : "dismiss");
    // The menu closes exactly once whatever the answer, refused ones included.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app.openMenu(), nullptr);
  }
  ASSERT_EQ(user.menus.size(), std::size(cases));
  // The record lists every row as shown: a separator as a dash, and disabled items with the rest.
  EXPECT_EQ(user.menus[0].items, (std::vector<std::string>{"Pin", "-", "Hide", "Disabled", "No action"}));
  EXPECT_EQ(user.menus[0].chosen, "Pin");
  // Entry 2 is the case that asked for Disabled: the request is recorded, but no choice is.
  EXPECT_FALSE(user.menus[2].chosen.has_value());
}

TEST_F(MenuAndAlertTest, ContextMenuOnScreenIsChosenByClickingItsItem) {
  app.setUser(nullptr);  // a person clicks instead
  auto w = titled(Rect::make(100, 100, 300, 200));
  auto view = std::make_shared<SwatchView>(Color::rgb(0, 0, 1));
  view->setMenu(makeMenu());
  w->setContentView(view);
  w->makeKeyAndOrderFront();

  // The point is in screen coordinates and falls inside the window, which covers x 100 to 400 and
  // y 100 to 300, so the press reaches the view that owns the menu.
  presenter.click({200, 200}, MouseButton::Right);
  ASSERT_NE(app.openMenu(), nullptr);
  MenuWindow* mw = app.openMenuWindow();
  ASSERT_NE(mw, nullptr);
  EXPECT_EQ(mw->frame().origin.x, 200) << "the menu's top-left corner is at the pointer";
  // Screen y grows upwards, so the top edge is maxY and the menu hangs down from the pointer.
  EXPECT_EQ(mw->frame().maxY(), 200);
  EXPECT_EQ(mw->level(), windowlevel::kPopUpMenu);

  // A click on a disabled item does nothing; on "Hide" it chooses it.
  presenter.click(mw->itemRectOnScreen(3).center());
  EXPECT_NE(app.openMenu(), nullptr);
  presenter.click(mw->itemRectOnScreen(2).center());
  EXPECT_EQ(chosen, (std::vector<std::string>{"Hide:/work/a"}));
  EXPECT_EQ(app.openMenu(), nullptr);

  // A press outside an open menu closes it and goes no further.
  presenter.click({200, 200}, MouseButton::Right);
  int downs = view->downs;
  // This point lies over the view, so its count of presses would go up if the menu let the press
  // through.
  presenter.click({150, 150});
  EXPECT_EQ(app.openMenu(), nullptr);
  EXPECT_EQ(view->downs, downs);
  loop.runUntilIdle();
}

TEST_F(MenuAndAlertTest, PopUpButtonsOfferTheirItemsAsAMenu) {
  auto w = titled(Rect::make(100, 100, 300, 200));
  auto button = std::make_shared<PopUpButton>(std::vector<std::string>{"Light", "Dark"});
  button->setFrame(Rect::make(10, 10, 120, 24));
  w->contentView()->addSubview(button);
  w->makeKeyAndOrderFront();
  // Starting from item 0 makes the index of 1 below a result of the menu choice.
  button->selectItem(0);
  user.willChooseMenuItem("Dark");
  // The selection has already changed when this returns, so the answer has to be queued first.
  button->showItems();
  EXPECT_EQ(button->indexOfSelectedItem(), 1);
  ASSERT_EQ(user.menus.size(), 1u);
  EXPECT_EQ(user.menus[0].items, (std::vector<std::string>{"Light", "Dark"}));
}

TEST_F(MenuAndAlertTest, KeyEquivalentsChooseItems) {
  auto menu = makeMenu();
  menu->itemWithTitle("Pin")->setKeyEquivalent("p");
  Event cmdP = Event::key(EventType::KeyDown, 35, "p", modifier::kCommand);
  Event plainP = Event::key(EventType::KeyDown, 35, "p");
  // The letter alone must not trigger the item; setting the equivalent to "p" asks for Command as
  // well. The single entry in chosen also shows that this first try ran no action.
  EXPECT_FALSE(menu->performKeyEquivalent(plainP));
  EXPECT_TRUE(menu->performKeyEquivalent(cmdP));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Pin"}));
}

TEST_F(MenuAndAlertTest, ScriptedAlertAnswersByIndexOrTitle) {
  struct Case {
    std::function<void(ScriptedUser&)> script;
    ModalResponse response;
    int pressed;
  };
  // The alert has two buttons, so index 5 presses nothing: the run ends with kAbort and the record
  // holds -1.
  const Case cases[] = {
      {[](ScriptedUser& u) { u.willPressAlertButton(0); }, modalresponse::kAlertFirstButton, 0},
      {[](ScriptedUser& u) { u.willPressAlertButton(std::string("Cancel")); }, modalresponse::kAlertSecondButton, 1},
      {[](ScriptedUser& u) { u.willPressAlertButton(5); }, modalresponse::kAbort, -1},
  };
  for (const auto& c : cases) {
    Alert alert(app);
    alert.setAlertStyle(AlertStyle::Warning);
    alert.setMessageText("Uninstall Glimmerpod?");
    alert.setInformativeText("Removes the app and the hook.");
    alert.addButton("Uninstall");
    alert.addButton("Cancel");
    // Runs after the buttons are added and before runModal, which takes the queued answer.
    c.script(user);
    EXPECT_EQ(alert.runModal(), c.response);
    EXPECT_EQ(user.alerts.back().pressed, c.pressed);
  }
  ASSERT_EQ(user.alerts.size(), 3u);
  EXPECT_EQ(user.alerts[0].style, "warning");
  EXPECT_EQ(user.alerts[0].message, "Uninstall Glimmerpod?");
  EXPECT_EQ(user.alerts[0].buttons, (std::vector<std::string>{"Uninstall", "Cancel"}));
  EXPECT_EQ(app.windows().size(), 0u) << "scripted alerts put up no window";
}

TEST_F(MenuAndAlertTest, UnscriptedAlertRunsModallyUntilAButtonIsClicked) {
  auto main = titled(Rect::make(100, 100, 300, 200));
  auto swatch = std::make_shared<SwatchView>(Color::rgb(1, 0, 0));
  main->setContentView(swatch);
  main->makeKeyAndOrderFront();
  Alert alert(app);
  alert.setMessageText("Enable jump permission?");
  alert.addButton("Open Settings");
  alert.addButton("Later");
  int runs = 0;
  // runModal enters a nested loop, and this handler runs in its place; clicking from here is what
  // lets the call end.
  loop.setNestedRunHandler([&](LoopMode mode) {
    if (mode != LoopMode::Modal) return;
    ++runs;
    // A failed ASSERT leaves only this lambda, so the checks after runModal still run.
    ASSERT_NE(alert.window(), nullptr);
    EXPECT_EQ(app.modalWindow(), alert.window());
    EXPECT_TRUE(alert.window()->isKeyWindow());
    presenter.click({150, 150});  // another window of ours refuses presses meanwhile
    EXPECT_EQ(swatch->downs, 0);
    // Button 1 is "Later". Its rectangle has to be read in here, since the alert has no window
    // once the run is over.
    presenter.click(alert.buttonRectOnScreen(1).center());
  });
  EXPECT_EQ(alert.runModal(), modalresponse::kAlertSecondButton);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(alert.window(), nullptr);
  EXPECT_EQ(app.modalWindow(), nullptr);
  // The request is recorded even though a click answered it and not the script.
  EXPECT_EQ(user.alerts.back().pressed, 1);

  // Return presses the first button.
  loop.setNestedRunHandler([&](LoopMode) { presenter.pressKey(keycode::kReturn, "\r"); });
  // The same alert can be run again; each run brings its own answer.
  EXPECT_EQ(alert.runModal(), modalresponse::kAlertFirstButton);
  // A run that ends without a button answers abort.
  loop.setNestedRunHandler([&](LoopMode) { app.abortModal(); });
  EXPECT_EQ(alert.runModal(), modalresponse::kAbort);
}

class OpenPanelTest : public MenuAndAlertTest {
 protected:
  OpenPanelTest() {
    std::filesystem::create_directories(dir / "folder");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a panel looks at it.
    std::ofstream(dir / "a.png") << "x";
    std::ofstream(dir / "b.JPG") << "x";
    std::ofstream(dir / "c.txt") << "x";
  }
  std::string p(const char* name) { return (dir / name).string(); }
  // Must stay declared above dir: members are initialised in order of declaration, and dir takes
  // its path from this one.
  gp::test::TempDir temp_;
  std::filesystem::path dir = temp_.path();
};

TEST_F(OpenPanelTest, OffersAreCheckedAsABrowserWouldAllowThem) {
  struct Case {
    const char* name;
    bool files, folders, multiple;
    std::vector<std::string> types;
    std::vector<std::string> offered;
    std::vector<std::string> accepted;
  };
  // An empty type list allows any file. Where several are offered but one is allowed, the first is
  // kept. The relative "a.png" is refused although a file of that name is in the test folder.
  const std::vector<Case> cases = {
      {"picture by type, any case", true, false, false, {"png", "jpg"}, {p("b.JPG")}, {p("b.JPG")}},
      {"type not allowed", true, false, false, {"png"}, {p("c.txt")}, {}},
      {"folder when only files", true, false, false, {}, {p("folder")}, {}},
      {"folder when folders", false, true, false, {}, {p("folder")}, {p("folder")}},
      {"file when only folders", false, true, false, {}, {p("a.png")}, {}},
      {"one unless several", true, false, false, {}, {p("a.png"), p("c.txt")}, {p("a.png")}},
      {"several", true, false, true, {}, {p("a.png"), p("c.txt")}, {p("a.png"), p("c.txt")}},
      {"missing and relative paths", true, false, true, {}, {p("nope.png"), "a.png"}, {}},
      {"normalised", true, false, false, {}, {p("folder") + "/../a.png"}, {p("a.png")}},
  };
  for (const auto& c : cases) {
    OpenPanel panel(app);
    panel.canChooseFiles = c.files;
    panel.canChooseDirectories = c.folders;
    panel.allowsMultipleSelection = c.multiple;
    panel.allowedFileTypes = c.types;
    panel.prompt = "Choose";
    user.willChooseFiles(c.offered);
    ModalResponse r = panel.runModal();
    // If no offered path passes the checks, the run counts as cancelled.
    EXPECT_EQ(r, c.accepted.empty() ? modalresponse::kCancel : modalresponse::kOK) << c.name;
    EXPECT_EQ(panel.paths(), c.accepted) << c.name;
    // The record keeps the offer as it was made, before paths were normalised or dropped.
    EXPECT_EQ(user.openPanels.back().offered, c.offered) << c.name;
  }
  EXPECT_EQ(user.openPanels.front().prompt, "Choose");

  OpenPanel cancelled(app);
  user.willCancelOpenPanel();
  EXPECT_EQ(cancelled.runModal(), modalresponse::kCancel);
  EXPECT_TRUE(user.openPanels.back().cancelled);
}

TEST_F(OpenPanelTest, UnscriptedPanelWaitsForAChoiceAndBeginAnswersLater) {
  OpenPanel panel(app);
  loop.setNestedRunHandler([&](LoopMode) {
    EXPECT_FALSE(panel.choose({p("folder")})) << "a folder cannot be chosen here; the panel stays";
    // The refused folder left the panel open, so a second choice still counts. This one settles
    // the run, and the cancel after it changes nothing: runModal answers kOK.
    EXPECT_TRUE(panel.choose({p("a.png")}));
    panel.cancel();
    EXPECT_FALSE(panel.choose({p("b.JPG")})) << "answered once";
  });
  EXPECT_EQ(panel.runModal(), modalresponse::kOK);
  EXPECT_EQ(panel.paths(), (std::vector<std::string>{p("a.png")}));

  std::optional<ModalResponse> answer;
  // Unlike runModal, begin returns at once with the panel still running. The callback then runs
  // inside cancel, so the answer is there without a turn of the loop.
  panel.begin([&](ModalResponse r) { answer = r; });
  EXPECT_TRUE(panel.isRunning());
  EXPECT_FALSE(answer);
  panel.cancel();
  EXPECT_EQ(answer, modalresponse::kCancel);
  // The path from the earlier run must not linger after a cancelled one.
  EXPECT_TRUE(panel.paths().empty());
  // The answered window goes on the next turn, while the application lives.
  loop.runUntilIdle();
}

TEST_F(MenuAndAlertTest, SharedColorPanelSendsPicksToItsActionContinuouslyOrOnRelease) {
  ColorPanel& panel = app.sharedColorPanel();
  EXPECT_EQ(&panel, &app.sharedColorPanel());
  std::vector<Color> got;
  panel.setAction([&](Color c) { got.push_back(c); });
  panel.setColor(Color::rgb(0.5, 0.5, 0.5));
  EXPECT_TRUE(got.empty()) << "setting the colour in code sends nothing";
  panel.makeKeyAndOrderFront();

  Point first = panel.swatchRectOnScreen(0).center(), second = panel.swatchRectOnScreen(1).center();
  panel.setContinuous(true);
  // While continuous, each event of the drag sends the colour under it, so the last one sent is
  // the swatch where the button was released.
  presenter.drag(first, second, 2);
  EXPECT_EQ(got.size(), 4u) << "press, two moves and the release";
  EXPECT_EQ(got.back(), panel.swatches()[1]);
  EXPECT_EQ(panel.color(), panel.swatches()[1]);

  got.clear();
  panel.setContinuous(false);
  // The same drag backwards now sends one colour, taken at the release; the swatch under the press
  // is not reported.
  presenter.drag(second, first, 2);
  EXPECT_EQ(got, (std::vector<Color>{panel.swatches()[0]}));
}

}  // namespace
}  // namespace gp::wintest
