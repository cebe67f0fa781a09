// The grip of a resizable window: a band along its edges and its corners,
// over the content, with the pointer's resize shapes; the window follows a
// drag there itself, or a window manager that runs resizes takes the press.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/ui/WindowDelegate.h"
#include "platform/ui/WindowResizeBorder.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

class LiveResizes : public WindowDelegate {
 public:
  void windowDidEndLiveResize(Window&) override { ++ends; }
  int ends = 0;
};

class WindowResizeBorderTest : public WindowFixture {
 protected:
  void SetUp() override {
    window = titled(Rect::make(300, 200, 460, 560));
    window->setFrame(Rect::make(300, 200, 460, 560));  // the frame, title bar and all
    window->setMinSize({384, 360});
    content = std::make_shared<SwatchView>(Color::rgb(0, 0, 1));
    window->setContentView(content);
    window->setDelegate(&delegate);
    window->makeKeyAndOrderFront();
    app.activate();
    window->display();
  }
  // A point of the window, from its bottom-left corner.
  Point at(double x, double y) const { return window->frame().origin + Point{x, y}; }

  std::unique_ptr<Window> window;
  std::shared_ptr<SwatchView> content;
  LiveResizes delegate;
};

TEST(WindowResizeBorderEdges, TheBandAlongEachEdgeAndTheCorners) {
  const Size s{460, 560};
  using E = ResizeEdge;
  struct Case {
    Point p;
    std::optional<E> edge;
  };
  const std::vector<Case> cases = {
      {{230, 280}, std::nullopt},                  // the middle
      {{230, 6}, std::nullopt},                    // just past the bottom band
      {{2, 280}, E::Left},          {{5.9, 280}, E::Left},
      {{458, 280}, E::Right},       {{230, 2}, E::Bottom},
      {{230, 558}, E::Top},         {{455.5, 4.5}, E::BottomRight},
      {{450, 10}, E::BottomRight},  // the bottom corners are whole squares
      {{445, 15}, E::BottomRight},  {{10, 10}, E::BottomLeft},
      {{3, 3}, E::BottomLeft},      {{2, 550}, E::TopLeft},
      {{12, 557}, E::TopLeft},      {{450, 550}, std::nullopt},  // the top ones keep to the band (title bar buttons)
      {{457, 548}, E::TopRight},    {{446, 558}, E::TopRight},
      {{460, 280}, std::nullopt},   {{-1, 280}, std::nullopt},  // outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowResizeBorder::edgeAt(c.p, s), c.edge) << c.p.x << "," << c.p.y;
  }
}

TEST_F(WindowResizeBorderTest, EveryEdgeAndCornerFollowsTheDragOverTheContent) {
  struct Case {
    const char* name;
    Point press;  // window point
    Point by;     // the drag, screen points (y up)
    double dx, dy, dw, dh;  // what the frame's origin and size do
  };
  const std::vector<Case> cases = {
      {"right, 2 in", {458, 280}, {30, 50}, 0, 0, 30, 0},
      {"left, 4 in", {4, 280}, {-30, 50}, -30, 0, 30, 0},
      {"top, 2 in", {230, 558}, {30, 40}, 0, 0, 0, 40},
      {"bottom, 4 in", {230, 4}, {30, -40}, 0, -40, 0, 40},
      {"bottom-right, 3 in", {457, 3}, {20, -30}, 0, -30, 20, 30},
      {"bottom-right, 9 in", {451, 9}, {20, -30}, 0, -30, 20, 30},
      {"bottom-left, 6 in", {6, 6}, {-20, -30}, -20, -30, 20, 30},
      {"top-left", {2, 550}, {-20, 30}, -20, 0, 20, 30},
      {"top-right", {458, 550}, {20, 30}, 0, 0, 20, 30},
      {"smaller than allowed", {457, 3}, {-200, 300}, 0, 200, -76, -200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->setFrame(Rect::make(300, 200, 460, 560));
    const Rect before = window->frame();
    const int ends = delegate.ends;
    const Point from = at(c.press.x, c.press.y);
    presenter.drag(from, from + c.by);
    const Rect after = window->frame();
    EXPECT_DOUBLE_EQ(after.origin.x - before.origin.x, c.dx);
    EXPECT_DOUBLE_EQ(after.origin.y - before.origin.y, c.dy);
    EXPECT_DOUBLE_EQ(after.size.width - before.size.width, c.dw);
    EXPECT_DOUBLE_EQ(after.size.height - before.size.height, c.dh);
    EXPECT_EQ(delegate.ends, ends + 1) << "the size is the user's";
  }
  EXPECT_EQ(content->downs, 0) << "the content under the band got a press";
  // Inside the band the content has its presses.
  presenter.click(at(230, 280));
  EXPECT_EQ(content->downs, 1);
}

TEST_F(WindowResizeBorderTest, ThePointerTakesTheResizeShapeOfWhereItIs) {
  struct Case {
    Point p;
    CursorKind kind;
  };
  const std::vector<Case> cases = {
      {{2, 280}, CursorKind::ResizeLeftRight},    {{458, 280}, CursorKind::ResizeLeftRight},
      {{230, 2}, CursorKind::ResizeUpDown},       {{230, 558}, CursorKind::ResizeUpDown},
      {{450, 10}, CursorKind::ResizeDiagonalDown}, {{2, 550}, CursorKind::ResizeDiagonalDown},
      {{10, 10}, CursorKind::ResizeDiagonalUp},   {{458, 550}, CursorKind::ResizeDiagonalUp},
      {{230, 280}, CursorKind::Arrow},
  };
  for (const Case& c : cases) EXPECT_EQ(window->cursorAt(c.p), c.kind) << c.p.x << "," << c.p.y;
}

TEST_F(WindowResizeBorderTest, AManagerThatRunsResizesTakesThePress) {
  server.setRunsResizes(true);
  const Rect before = window->frame();
  const Point from = at(452, 8);
  presenter.mouseDown(from);
  ASSERT_EQ(server.resizesBegun().size(), 1u);
  EXPECT_EQ(server.resizesBegun()[0], std::make_pair(window->windowNumber(), ResizeEdge::BottomRight));
  EXPECT_FALSE(window->isPressed()) << "the press is the manager's";
  // Nothing of that press reaches the window any more: its release went to the manager.
  presenter.mouseDragged(from + Point{40, -40});
  presenter.mouseUp(from + Point{40, -40});
  EXPECT_EQ(window->frame(), before);
  EXPECT_EQ(delegate.ends, 0) << "the manager's own report says the size is the user's";
  // The window takes the next press as before; the left edge goes to the manager too.
  presenter.click(at(230, 280));
  EXPECT_EQ(content->downs, 1);
  presenter.mouseDown(at(2, 280));
  ASSERT_EQ(server.resizesBegun().size(), 2u);
  EXPECT_EQ(server.resizesBegun()[1].second, ResizeEdge::Left);

  // The desktop tells of each size its manager gave for the user.
  window->setFrame(Rect::make(300, 160, 500, 600), false);
  window->desktopDidResizeForUser();
  EXPECT_EQ(delegate.ends, 1);
}

}  // namespace
}  // namespace gp::wintest
