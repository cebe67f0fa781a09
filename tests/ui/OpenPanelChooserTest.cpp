// The open panel's chooser, used as a person would: a folder tree on disk,
// clicks and keys through the presenter, and what the panel answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ui/Button.h"
#include "tests/support/TempDir.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/FolderListView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/OpenPanelView.h"
#include "platform/ui/SearchField.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

namespace fs = std::filesystem;

// Drives open panels against a real folder tree built afresh for each test. The helpers turn a row
// name or a typed path into clicks and keys at screen points, which go through the presenter to
// the panel's view and its folder browser, and then run the loop until it is idle. The end of a
// panel opened with begin() lands in the shared answer, which has to be emptied before a second
// panel is opened. Folder reading, name matching and path resolving are also checked directly,
// without a window.
class OpenPanelChooserTest : public WindowFixture {
 protected:
  OpenPanelChooserTest() {
    fs::remove_all(root);
    for (const char* d : {"Projects/alpha/inner", "Projects/Beta", "Projects/.hidden", "Projects/locked"})
      fs::create_directories(root / d);
    for (const char* f : {"Projects/notes.txt", "Projects/logo.PNG", "Projects/.secret.png", "Projects/alpha/pic.png"})
      std::ofstream(root / f) << "x";
    fs::create_symlink(root / "Projects/alpha", root / "Projects/link");
    fs::create_symlink(root / "Projects/missing", root / "Projects/dangling");
  }

  std::string p(const std::string& rel) const { return (root / rel).string(); }

  // Opens a panel without blocking; the answer lands in `answer`.
  void begin(OpenPanel& panel, bool folders) {
    panel.canChooseFiles = !folders;
    panel.canChooseDirectories = folders;
    if (!folders) panel.allowedFileTypes = {"png", "jpg"};
    panel.prompt = "Choose";
    panel.directory = p("Projects");
    // Typed paths starting with "~" are resolved against this, so "~/Projects/Beta" means
    // Projects/Beta in the test's tree and not in the real home.
    panel.home = root.string();
    // "locked" refuses to be listed, as a folder without permission does
    // (which would not stop the superuser running the tests).
    panel.folderReader = [locked = p("Projects/locked")](const std::string& folder, const ChooserRules& rules)
        -> Expected<std::vector<FolderEntry>> {
      // The error code matters more than the text: the panel is expected to show "Permission
      // denied", the meaning of EACCES, and not this message.
      if (folder == locked) return Error{"cannot list " + folder, EACCES};
      return readFolderEntries(folder, rules);
    };
    // The answer stays empty while the panel runs, so an empty optional means "not ended yet".
    panel.begin([this](ModalResponse r) { answer = r; });
    loop.runUntilIdle();
  }
  OpenPanelView& view(OpenPanel& panel) { return dynamic_cast<OpenPanelView&>(*panel.window()->contentView()); }
  // Goes from the view's own coordinates to the window's (a null target) and from there to the
  // screen's, since the presenter takes its clicks in screen points.
  Point onScreen(OpenPanel& panel, const View& v, Rect r) {
    return panel.window()->convertRectToScreen(v.convertRectTo(r, nullptr)).center();
  }
  Point center(OpenPanel& panel, const View& v) { return onScreen(panel, v, v.bounds()); }
  // Clicks the list row with this name; false when no row has it.
  bool clickRow(OpenPanel& panel, const std::string& name, int clicks = 1) {
    OpenPanelView& v = view(panel);
    const auto& entries = v.browser().entries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == name) {
        Point at = onScreen(panel, v.list(), v.list().rowRect(i));
        presenter.click(at);
        if (clicks == 2) presenter.click(at, MouseButton::Left, 2);
        loop.runUntilIdle();
        // Returns before looking at the entries again, because a double click may have moved the
        // browser to another folder.
        return true;
      }
    return false;
  }
  void typePath(OpenPanel& panel, const std::string& text) {
    // The click gives the field the keyboard; without it the keys would go to whichever view has
    // the focus.
    presenter.click(center(panel, view(panel).pathField()));
    SearchField& field = view(panel).pathField();
    field.setStringValue("");
    // The whole text is sent as one key press, after the old path is cleared, so it replaces that
    // path instead of joining it.
    presenter.pressKey(0, text);
    presenter.pressKey(keycode::kReturn, "\r");
    loop.runUntilIdle();
  }
  std::vector<std::string> names(OpenPanel& panel) {
    std::vector<std::string> out;
    for (const auto& e : view(panel).browser().entries()) out.push_back(e.name);
    return out;
  }

  gp::test::TempDir temp_;
  // Reads temp_, so it must stay declared after it: members are initialised in order of
  // declaration, and both are ready before the constructor's body builds the tree.
  std::filesystem::path root = temp_.path();
  std::optional<ModalResponse> answer;
};

TEST_F(OpenPanelChooserTest, AFolderIsReadHiddenFirstFoldersThenByNameWithoutCase) {
  struct Case {
    const char* name;
    ChooserRules rules;
    // name, folder, link, choosable
    std::vector<std::tuple<std::string, bool, bool, bool>> entries;
  };
  // Byte order would put "Beta" before "alpha", so the expected order shows that case is ignored.
  // The dangling link does not count as a folder and sorts among the files: "dangling",
  // "logo.PNG", "notes.txt".
  const std::vector<Case> cases = {
      {"pictures",
       {true, false, {"png"}},
       {{"alpha", true, false, false},
        {"Beta", true, false, false},
        {"link", true, true, false},
        {"locked", true, false, false},
        {"dangling", false, true, false},
        {"logo.PNG", false, false, true},
        {"notes.txt", false, false, false}}},
      {"folders only",
       {false, true, {}},
       {{"alpha", true, false, true},
        {"Beta", true, false, true},
        {"link", true, true, true},
        {"locked", true, false, true},
        {"dangling", false, true, false},
        {"logo.PNG", false, false, false},
        {"notes.txt", false, false, false}}},
  };
  for (const auto& c : cases) {
    auto read = readFolderEntries(p("Projects"), c.rules);
    ASSERT_TRUE(read) << c.name;
    std::vector<std::tuple<std::string, bool, bool, bool>> got;
    for (const auto& e : *read) {
      got.emplace_back(e.name, e.folder, e.link, e.choosable);
      EXPECT_EQ(e.path, p("Projects/" + e.name)) << "a link keeps its own path";
    }
    // Comparing whole lists checks the order and also that ".hidden" and ".secret.png" are left
    // out.
    EXPECT_EQ(got, c.entries) << c.name;
  }
  EXPECT_FALSE(readFolderEntries(p("nowhere"), {}));

  // An allowed type may be written with or without its dot and in either case: ".png" admits
  // "a.png" and "JPG" admits "C.Jpg".
  const ChooserRules pictures{true, false, {".png", "JPG"}};
  EXPECT_TRUE(pictures.allowsFileNamed("a.png"));
  EXPECT_TRUE(pictures.allowsFileNamed("b.tar.jpg"));
  EXPECT_TRUE(pictures.allowsFileNamed("C.Jpg"));
  EXPECT_FALSE(pictures.allowsFileNamed("png")) << "no extension";
  EXPECT_FALSE(pictures.allowsFileNamed(".png")) << "a hidden name, not an extension";
  EXPECT_FALSE(pictures.allowsFileNamed("a.png.txt"));
  EXPECT_FALSE((ChooserRules{false, true, {}}).allowsFileNamed("a.png")) << "folders only";
  EXPECT_TRUE((ChooserRules{true, false, {}}).allowsFileNamed("anything"));
}

TEST_F(OpenPanelChooserTest, FoldersOnlyNavigateIntoAFolderAndChooseOne) {
  OpenPanel panel(app);
  begin(panel, true);
  ASSERT_TRUE(panel.window() && panel.window()->isVisible());
  OpenPanelView& v = view(panel);
  EXPECT_EQ(v.pathField().stringValue(), p("Projects"));
  EXPECT_EQ(names(panel), (std::vector<std::string>{"alpha", "Beta", "link", "locked", "dangling", "logo.PNG",
                                                   "notes.txt"}));
  EXPECT_TRUE(v.chooseButton().isEnabled()) << "the folder shown can be chosen";

  EXPECT_TRUE(clickRow(panel, "notes.txt"));
  EXPECT_FALSE(v.browser().selection()) << "a file cannot be selected when choosing folders";
  EXPECT_TRUE(clickRow(panel, "link", 2));
  EXPECT_EQ(v.browser().folder(), p("Projects/link")) << "a link is followed when opened, and kept in the path";
  EXPECT_EQ(names(panel), (std::vector<std::string>{"inner", "pic.png"}));
  presenter.click(center(panel, v.parentButton()));
  loop.runUntilIdle();
  EXPECT_EQ(v.browser().folder(), p("Projects"));

  EXPECT_TRUE(clickRow(panel, "alpha", 2));
  EXPECT_EQ(v.pathField().stringValue(), p("Projects/alpha"));
  EXPECT_TRUE(clickRow(panel, "inner"));
  EXPECT_FALSE(answer);
  presenter.click(center(panel, v.chooseButton()));
  loop.runUntilIdle();
  EXPECT_EQ(answer, modalresponse::kOK);
  // The selected row wins over the folder shown: alpha is open, but inner is the answer.
  EXPECT_EQ(panel.paths(), (std::vector<std::string>{p("Projects/alpha/inner")}));
  EXPECT_FALSE(panel.window() && panel.window()->isVisible());

  // Typed, then Return again on the folder now shown: that folder is the answer.
  OpenPanel typed(app);
  // The first panel left kOK here, which would hide a second panel that does not answer.
  answer.reset();
  begin(typed, true);
  typePath(typed, "~/Projects/Beta");
  EXPECT_EQ(view(typed).browser().folder(), p("Projects/Beta"));
  EXPECT_FALSE(answer);
  presenter.pressKey(keycode::kReturn, "\r");
  loop.runUntilIdle();
  EXPECT_EQ(answer, modalresponse::kOK);
  EXPECT_EQ(typed.paths(), (std::vector<std::string>{p("Projects/Beta")}));
}

TEST_F(OpenPanelChooserTest, APictureIsChosenAmongOtherFilesInAModalRun) {
  OpenPanel panel(app);
  panel.canChooseFiles = true;
  panel.allowedFileTypes = {"png", "jpg"};
  panel.directory = p("Projects");
  bool disabledBeforeAPick = false, textRefused = false;
  std::string selectedAfterUp;
  // Runs inside runModal() in place of a blocking loop, so the clicks are made while the run is
  // on; what it sees is kept in locals and checked after the run.
  loop.setNestedRunHandler([&](LoopMode) {
    loop.runUntilIdle();
    OpenPanelView& v = view(panel);
    disabledBeforeAPick = !v.chooseButton().isEnabled();
    (void)clickRow(panel, "notes.txt");
    textRefused = !v.browser().selection() && !v.chooseButton().isEnabled();
    (void)clickRow(panel, "logo.PNG");
    // Up reaches the last folder over the dangling link, down comes back
    // past it again (neither a greyed file nor a dangling link can be
    // selected); Return on the picture chooses it.
    presenter.pressKey(keycode::kUpArrow, "");
    // The rows run alpha, Beta, link, locked, dangling, logo.PNG, notes.txt. From row 5 Up skips
    // row 4 and lands on row 3, "locked", which can be selected although only files can be chosen.
    selectedAfterUp = v.browser().selection() ? v.browser().entries()[*v.browser().selection()].name : "";
    presenter.pressKey(keycode::kDownArrow, "");
    // Below the picture there is only "notes.txt", which cannot be selected, so this second press
    // leaves the selection on "logo.PNG".
    presenter.pressKey(keycode::kDownArrow, "");
    presenter.pressKey(keycode::kReturn, "\r");
    // Ends the run if Return did not, so a failed pick shows up as a wrong answer.
    if (panel.isRunning()) panel.cancel();
  });
  EXPECT_EQ(panel.runModal(), modalresponse::kOK);
  EXPECT_TRUE(disabledBeforeAPick) << "nothing to choose until a picture is selected";
  EXPECT_TRUE(textRefused);
  EXPECT_EQ(selectedAfterUp, "locked");
  EXPECT_EQ(panel.paths(), (std::vector<std::string>{p("Projects/logo.PNG")}));
}

TEST_F(OpenPanelChooserTest, CancelButtonAndEscapeCancel) {
  for (bool escape : {false, true}) {
    OpenPanel panel(app);
    // Without this the second pass would find the first pass's kCancel and prove nothing.
    answer.reset();
    begin(panel, false);
    // A file that could be chosen is selected first, so the empty paths() below shows that
    // cancelling drops it.
    ASSERT_TRUE(clickRow(panel, "logo.PNG"));
    if (escape) {
      // With the path field focused, Escape has to get past the text field to cancel the panel.
      presenter.click(center(panel, view(panel).pathField()));
      presenter.pressKey(keycode::kEscape, "\x1b");
    } else {
      presenter.click(center(panel, view(panel).cancelButton()));
    }
    loop.runUntilIdle();
    EXPECT_EQ(answer, modalresponse::kCancel) << (escape ? "escape" : "button");
    EXPECT_TRUE(panel.paths().empty());
    EXPECT_FALSE(panel.isRunning());
  }
}

TEST_F(OpenPanelChooserTest, APathTypedByHandOpensAFolderOrChoosesAFile) {
  OpenPanel panel(app);
  begin(panel, false);
  OpenPanelView& v = view(panel);
  typePath(panel, "~/Projects/alpha/");
  EXPECT_EQ(v.browser().folder(), p("Projects/alpha")) << "home expanded, the folder opened";
  typePath(panel, "nope.png");
  EXPECT_NE(v.errorLine().text().find("doesn't exist"), std::string::npos) << v.errorLine().text();
  // From alpha this resolves to Projects/notes.txt, which exists but is neither png nor jpg, so
  // the message differs from the one for a missing file.
  typePath(panel, "../notes.txt");
  EXPECT_NE(v.errorLine().text().find("can't be chosen"), std::string::npos) << v.errorLine().text();
  EXPECT_TRUE(panel.isRunning());
  typePath(panel, "pic.png");
  EXPECT_EQ(answer, modalresponse::kOK) << "relative to the folder shown";
  EXPECT_EQ(panel.paths(), (std::vector<std::string>{p("Projects/alpha/pic.png")}));

  FolderBrowser browser({true, false, {}}, "/home/u");
  EXPECT_EQ(browser.resolveTyped(" ~ "), "/home/u");
  // Dots are worked out on the text alone: "/home/u/a/../b/" loses "a/.." and the final slash, and
  // no such folder has to exist.
  EXPECT_EQ(browser.resolveTyped("~/a/../b/"), "/home/u/b");
  EXPECT_EQ(browser.resolveTyped("/x//y/."), "/x/y");
  EXPECT_EQ(browser.resolveTyped("relative"), "") << "nothing shown yet to be relative to";
}

TEST_F(OpenPanelChooserTest, AnUnreadableFolderShowsAnErrorLineAndCannotBeChosen) {
  OpenPanel panel(app);
  begin(panel, true);
  OpenPanelView& v = view(panel);
  ASSERT_TRUE(clickRow(panel, "locked", 2));
  EXPECT_EQ(v.browser().folder(), p("Projects/locked"));
  EXPECT_TRUE(v.browser().entries().empty());
  EXPECT_EQ(v.errorLine().text(), "This folder can't be read: Permission denied.");
  EXPECT_FALSE(v.chooseButton().isEnabled());
  presenter.pressKey(keycode::kReturn, "\r");
  EXPECT_TRUE(panel.isRunning()) << "Return chooses nothing here";

  presenter.click(center(panel, v.parentButton()));
  loop.runUntilIdle();
  EXPECT_TRUE(v.errorLine().text().empty());
  ASSERT_TRUE(clickRow(panel, "dangling", 2));
  EXPECT_EQ(v.browser().folder(), p("Projects")) << "a dangling link is neither opened nor chosen";
  EXPECT_TRUE(panel.isRunning());

  // A real folder without permission, where permissions apply.
  if (::geteuid() != 0) {
    fs::permissions(root / "Projects/Beta", fs::perms::none);
    FolderBrowser browser({false, true, {}}, root.string());
    // open() returns true although the listing fails; the failure is told by error(), and choice()
    // is then empty.
    EXPECT_TRUE(browser.open(p("Projects/Beta")));
    EXPECT_FALSE(browser.error().empty());
    EXPECT_FALSE(browser.choice());
    // The checks above do not stop the test when they fail, so the permissions come back either
    // way and the folder can be listed again when the tree is removed.
    fs::permissions(root / "Projects/Beta", fs::perms::owner_all);
  }
}

TEST_F(OpenPanelChooserTest, ALongFolderScrollsToKeepTheSelectionInSight) {
  // Three-digit numbers keep name order equal to number order, so row 0 is d100 and row 40 is
  // d140.
  for (int i = 0; i < 60; ++i) fs::create_directories(root / "Projects/many" / ("d" + std::to_string(100 + i)));
  OpenPanel panel(app);
  panel.directory = p("Projects/many");
  begin(panel, true);
  panel.directory = p("Projects/many");
  OpenPanelView& v = view(panel);
  typePath(panel, p("Projects/many"));
  // Selects row 0 and moves the keyboard from the path field to the list, so that 40 presses of
  // Down end on row 40.
  presenter.click(onScreen(panel, v.list(), v.list().rowRect(0)));
  for (int i = 0; i < 40; ++i) presenter.pressKey(keycode::kDownArrow, "");
  loop.runUntilIdle();
  ASSERT_EQ(v.browser().selection(), 40u);
  Rect row = v.list().rowRect(40);
  EXPECT_GT(v.list().scrollOffset(), 0);
  EXPECT_GE(row.minY(), 0);
  EXPECT_LE(row.maxY(), v.list().bounds().size.height);
  presenter.scroll(center(panel, v.list()), 0, 10000);
  EXPECT_EQ(v.list().scrollOffset(), 0) << "scrolled back to the top, no further";
}

}  // namespace
}  // namespace gp::wintest
