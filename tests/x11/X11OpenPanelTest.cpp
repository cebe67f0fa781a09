// The open panel's chooser on a real display: a folder is opened and one in
// it chosen with the pointer and the keyboard, and Escape cancels.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/ui/Button.h"
#include "tests/support/TempDir.h"
#include "platform/ui/FolderListView.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/OpenPanelView.h"
#include "platform/x11/X11Keys.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

namespace fs = std::filesystem;

// Builds a small folder tree on disk, then drives the panel with clicks and keys sent through the
// display probe. The helpers turn a list row or a button into a root pixel, so each click takes
// the user's route. Each step pumps the loop until the browser's folder or selection shows the
// effect, since the next step starts from that state.
class X11OpenPanelTest : public X11Test {
 protected:
  X11OpenPanelTest() {
    fs::create_directories(root / "alpha/inner");
    fs::create_directories(root / "beta");
    std::ofstream(root / "notes.txt") << "x";
  }

  // Call only once the panel has its window; a content view of another type throws std::bad_cast.
  OpenPanelView& view(OpenPanel& panel) { return dynamic_cast<OpenPanelView&>(*panel.window()->contentView()); }
  // `local` is in the view's own coordinates; converting to a null view gives window coordinates,
  // which rootPixel takes.
  void clickAt(OpenPanel& panel, const View& v, Point local) {
    auto [x, y] = rootPixel(*panel.window(), v.convertPointTo(local, nullptr));
    probe->click(x, y);
  }
  void clickRow(OpenPanel& panel, size_t index) {
    FolderListView& list = view(panel).list();
    clickAt(panel, list, list.rowRect(index).center());
  }

  // Declared before `root`, which is initialised from its path; the constructor body then fills
  // the tree.
  gp::test::TempDir temp_;
  std::filesystem::path root = temp_.path();
};

TEST_F(X11OpenPanelTest, AFolderIsOpenedAndOneInItChosenThenEscapeCancels) {
  startDesktop();
  std::optional<ModalResponse> answer;
  OpenPanel panel(*app);
  panel.canChooseFiles = false;
  panel.canChooseDirectories = true;
  panel.prompt = "Add";
  panel.directory = root.string();
  panel.begin([&](ModalResponse r) { answer = r; });
  app->activate();
  settle();
  ASSERT_TRUE(panel.window() && panel.window()->isVisible());
  OpenPanelView& v = view(panel);
  // alpha, beta and notes.txt: the file is listed even though files cannot be chosen.
  ASSERT_EQ(v.browser().entries().size(), 3u);
  ASSERT_EQ(v.browser().entries()[0].name, "alpha");

  // Return opens the selected folder, and so does a double click.
  clickRow(panel, 1);
  ASSERT_TRUE(pumpUntil([&] { return v.browser().selection() == 1u; }));
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kReturn)));
  ASSERT_TRUE(pumpUntil([&] { return v.browser().folder() == (root / "beta").string(); }));
  clickAt(panel, v.parentButton(), v.parentButton().bounds().center());
  ASSERT_TRUE(pumpUntil([&] { return v.browser().folder() == root.string(); }));
  settle();
  // No pumping between the two clicks, so they fall close enough together to count as a double
  // click.
  clickRow(panel, 0);
  clickRow(panel, 0);
  ASSERT_TRUE(pumpUntil([&] { return v.browser().folder() == (root / "alpha").string(); }));
  settle();
  loop.runFor(0.6);  // past the double-click time: the next click is a single one
  clickRow(panel, 0);
  ASSERT_TRUE(pumpUntil([&] { return v.browser().selection() == 0u; }));
  clickAt(panel, v.chooseButton(), v.chooseButton().bounds().center());
  ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, modalresponse::kOK);
  // The result is the selected row, alpha/inner, not the open folder alpha.
  EXPECT_EQ(panel.paths(), (std::vector<std::string>{(root / "alpha/inner").string()}));

  // Cleared so the wait below cannot end on the first panel's answer.
  answer.reset();
  OpenPanel second(*app);
  second.canChooseDirectories = true;
  second.directory = root.string();
  second.begin([&](ModalResponse r) { answer = r; });
  settle();
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
  ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, modalresponse::kCancel);
}

}  // namespace
}  // namespace gp::x11test
