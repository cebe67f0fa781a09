// Drag reordering on a real display: the session list in an X window under
// a window manager (with a session bus of its own, as the program runs),
// dragged by its handles with pointer input from another client (XTEST);
// the orders the drops store are read back from the user defaults.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/shell/HandleProviding.h"
#include "app/shell/SessionListView.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/TableRowView.h"
#include "tests/program/X11WidgetDesktop.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

class X11ListDragTest : public x11test::X11WidgetDesktop {
 protected:
  void SetUp() override {
    X11WidgetDesktop::SetUp();
    if (HasFatalFailure()) return;
    model = std::make_unique<ListModel>(*settings, clock.wall());
    window = makeWindow(Rect::make(200, 150, 384, 460), windowstyle::kTitled | windowstyle::kClosable);
    list = std::make_shared<SessionListView>(*ctx, *model);
    list->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
    window->setContentView(list);
    showWindow(*window);
    if (HasFatalFailure()) return;
    // Rows: 0 alpha, 1-3 its sessions, 4 beta, 5 its session.
    using test::ListFixture;
    list->reload({ListFixture::row("alpha", "working", 1), ListFixture::row("alpha", "working", 2),
                  ListFixture::row("alpha", "working", 3), ListFixture::row("beta", "working", 4)});
    settle();
    ASSERT_EQ(list->items().size(), 6u);
  }
  void TearDown() override {
    window.reset();
    list.reset();
    model.reset();
    X11WidgetDesktop::TearDown();
  }

  // A point of a row in window coordinates: fractions of its width and height.
  Point inRow(int r, double fx, double fy) {
    ReorderTableView& table = list->tableView();
    const Rect rect = table.rectOfRow(r);
    return table.convertPointTo({rect.minX() + rect.size.width * fx, rect.minY() + rect.size.height * fy}, nullptr);
  }
  // Holds the button down on the handle of `from`, moves in steps to the
  // point `to` gives (asked once the drag began, which may fold the list)
  // and lets go there.
  void drag(int from, const std::function<Point()>& to) {
    auto* handled = dynamic_cast<HandleProviding*>(list->tableView().viewAtRow(from, false));
    ASSERT_NE(handled, nullptr) << "row " << from << " has no handle";
    View& handle = handled->dragHandle();
    const auto [x, y] = rootPixel(*window, handle.convertPointTo(handle.bounds().center(), nullptr));
    probe->moveTo(x, y);
    settle();
    probe->press();
    ASSERT_TRUE(pumpUntil([&] { return app->draggingSession() != nullptr; })) << "no drag began";
    settle();
    const auto [tx, ty] = rootPixel(*window, to());
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      probe->moveTo(x + (tx - x) * i / kSteps, y + (ty - y) * i / kSteps);
      loop.runFor(0.02);
    }
    probe->release();
    ASSERT_TRUE(pumpUntil([&] { return app->draggingSession() == nullptr; })) << "the drag did not end";
    settle();
  }
  std::vector<std::string> savedSessions(const std::string& project) {
    auto map = defaults.getStringListMap(ListModel::kChildOrderKey);
    if (!map || !map->contains("/work/" + project)) return {};
    return map->at("/work/" + project);
  }
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    for (const DisplayItem& item : list->items())
      if (const auto* h = item.header()) out.push_back(h->folder);
    return out;
  }

  std::unique_ptr<ListModel> model;
  std::shared_ptr<SessionListView> list;
  std::unique_ptr<Window> window;
};

TEST_F(X11ListDragTest, DraggingARowOrAHeaderStoresTheNewOrder) {
  // The first session, dropped at its group's end, goes last in its project.
  drag(1, [this] { return inRow(4, 0.5, 0.05); });
  EXPECT_EQ(savedSessions("alpha"), (std::vector<std::string>{"pts2", "pts3", "pts1"}));
  EXPECT_EQ(list->tableView().rowViewAtRow(3, false)->alpha(), 1) << "no placeholder is left behind";

  // The press on beta's badge folds every group (0 alpha, 1 beta); dropped
  // above alpha, beta comes first and the groups open again.
  drag(4, [this] { return inRow(0, 0.5, 0.05); });
  EXPECT_EQ(defaults.getStringList(ListModel::kFolderOrderKey), (std::vector<std::string>{"/work/beta", "/work/alpha"}));
  EXPECT_EQ(headers(), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_EQ(list->items().size(), 6u) << "the folds come back after the drop";
  EXPECT_EQ(savedSessions("alpha"), (std::vector<std::string>{"pts2", "pts3", "pts1"}));
}

}  // namespace
}  // namespace gp
