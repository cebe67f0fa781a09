// A resizable window of ours resized as a person does it, with pointer input
// from another client (XTEST), under openbox and under xfwm4 (its compositor
// on), at one and at two pixels a point: a press a few pixels in from any
// edge or corner hands the resize to the manager (_NET_WM_MOVERESIZE) and
// the window follows the pointer; the manager's own resize (Alt and the
// right button) counts as the user's too, and a size the application sets
// does not.
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/WindowDelegate.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

constexpr uint8_t kAltL = 64;

struct Setup {
  bool xfwm4;
  int scale;
};

std::string nameOf(const ::testing::TestParamInfo<Setup>& info) {
  return std::string(info.param.xfwm4 ? "xfwm4" : "openbox") + "_scale" + std::to_string(info.param.scale);
}

class UserSizes : public WindowDelegate {
 public:
  void windowDidEndLiveResize(Window&) override { ++count; }
  int count = 0;
};

class X11WindowResizeTest : public X11Test, public ::testing::WithParamInterface<Setup> {
 protected:
  void SetUp() override {
    if (GetParam().xfwm4 && ::access("/usr/bin/xfwm4", X_OK) != 0)
      GTEST_SKIP() << "xfwm4 is not installed (scripts/setup installs it)";
    scale = GetParam().scale;
    startDesktop(scale == 1 ? std::string() : "Xft.dpi:\t" + std::to_string(96 * scale) + "\n", true,
                 GetParam().xfwm4);
    if (HasFatalFailure()) return;
    window = makeWindow(kPlace, windowstyle::kTitled | windowstyle::kClosable | windowstyle::kResizable);
    window->setMinSize({160, 120});
    window->setContentView(std::make_shared<ProbeView>(Color::rgb(0.2, 0.4, 0.9)));
    window->setDelegate(&sizes);
    window->makeKeyAndOrderFront();
    app->activate();
    ASSERT_TRUE(pumpUntil([&] { return probe->viewable(number()) && window->isKeyWindow(); }));
    ASSERT_TRUE(pumpUntil([&] { return placedAsAsked(); }));
    settle();
  }
  void TearDown() override {
    window.reset();
    X11Test::TearDown();
  }

  uint32_t number() const { return window->windowNumber(); }
  DisplayProbe::Frame shown() { return probe->frame(number()).value_or(DisplayProbe::Frame{}); }
  // The display shows the window where we think it is.
  bool placedAsAsked() {
    const auto ours = server().pixelFrame(number());
    const DisplayProbe::Frame f = shown();
    return ours && f.x == ours->x && f.y == ours->y && f.width == ours->width && f.height == ours->height &&
           window->frame().size.width * scale == f.width;
  }
  // Puts it back where it started, as the application does.
  void restore() {
    window->setFrame(kPlace);
    ASSERT_TRUE(pumpUntil([&] {
      return shown().width == kPlace.size.width * scale && shown().height == kPlace.size.height * scale;
    }));
    settle();
  }
  // Holds the button down at a root pixel, moves by (dx, dy) pixels in steps
  // and lets go once `followed` says the window got there, the way a hand
  // waits for the window: whoever resizes it (the manager or the window)
  // has then had the press while the button was down.
  void drag(int x, int y, int dx, int dy, const std::function<bool()>& followed, int button = 1) {
    probe->moveTo(x, y);
    loop.runFor(0.05);
    probe->press(button);
    loop.runFor(0.1);
    for (int i = 1; i <= 4; ++i) {
      probe->moveTo(x + dx * i / 4, y + dy * i / 4);
      loop.runFor(0.03);
    }
    // A manager that took the pointer after the last step follows the
    // next: the hand's jitter at the end gives it one.
    const int endX = x + dx, endY = y + dy;
    bool got = false;
    for (int i = 0; i < 50 && !(got = pumpUntil(followed, 0.2)); ++i) {
      probe->moveTo(endX + 1, endY);
      probe->moveTo(endX, endY);
    }
    EXPECT_TRUE(got) << "the window did not follow: " << shown().x << "," << shown().y << " " << shown().width
                     << "x" << shown().height;
    probe->release(button);
    loop.runFor(0.1);
  }

  static constexpr Rect kPlace = Rect::make(120, 100, 300, 200);
  int scale = 1;
  UserSizes sizes;
  std::unique_ptr<Window> window;
};

TEST_P(X11WindowResizeTest, EveryEdgeAndCornerAFewPixelsInResizesThroughTheManager) {
  // A press `in` pixels in from the edges named; the drag pulls those
  // edges 40 pixels outwards.
  struct Case {
    const char* name;
    bool left, right, top, bottom;
    int in;
  };
  const int s = scale;
  const std::vector<Case> cases = {
      {"right, 2 in", false, true, false, false, 2},
      {"left, 2 in", true, false, false, false, 2},
      {"bottom, 4 in", false, false, false, true, 4},
      {"top, 4 in", false, false, true, false, 4},
      // The rounded corners show from about 3 pixels in a point in.
      {"bottom-right, at its first pixels", false, true, false, true, 3 * s},
      {"bottom-right, 9 in", false, true, false, true, 9},
      {"bottom-left", true, false, false, true, 3 * s},
      {"top-left", true, false, true, false, 3 * s},
      {"top-right", false, true, true, false, 3 * s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DisplayProbe::Frame before = shown();
    const int w = static_cast<int>(before.width), h = static_cast<int>(before.height);
    const int x = before.x + (c.left ? c.in : c.right ? w - 1 - c.in : w / 2);
    const int y = before.y + (c.top ? c.in : c.bottom ? h - 1 - c.in : h / 2);
    const int dx = c.left ? -40 : c.right ? 40 : 0, dy = c.top ? -40 : c.bottom ? 40 : 0;
    const int userSizes = sizes.count;
    drag(x, y, dx, dy, [&] {
      const DisplayProbe::Frame f = shown();
      return f.width == before.width + static_cast<unsigned>(dx != 0 ? 40 : 0) &&
             f.height == before.height + static_cast<unsigned>(dy != 0 ? 40 : 0) &&
             f.x == before.x + (c.left ? -40 : 0) && f.y == before.y + (c.top ? -40 : 0);
    });
    EXPECT_TRUE(pumpUntil([&] { return placedAsAsked(); })) << "the window does not know its new frame";
    EXPECT_GT(sizes.count, userSizes) << "the size is not the user's";
    restore();
  }
  // A size the application sets is its own.
  const int userSizes = sizes.count;
  window->setFrame(Rect::make(120, 60, 340, 240));
  ASSERT_TRUE(pumpUntil([&] { return shown().height == 240u * scale; }));
  settle();
  EXPECT_EQ(sizes.count, userSizes);
}

TEST_P(X11WindowResizeTest, TheManagersOwnResizeIsTheUsers) {
  // Alt and the right button, from inside the window near its bottom-right corner.
  const DisplayProbe::Frame before = shown();
  probe->keyDown(kAltL);
  drag(before.x + static_cast<int>(before.width) - 30, before.y + static_cast<int>(before.height) - 30, 50, 40,
       [&] { return shown().width >= before.width + 50 && shown().height >= before.height + 40; }, 3);
  probe->keyUp(kAltL);
  ASSERT_TRUE(pumpUntil([&] { return placedAsAsked(); }));
  EXPECT_GT(sizes.count, 0);
  EXPECT_EQ(window->frame().size.width * scale, shown().width);
}

INSTANTIATE_TEST_SUITE_P(Managers, X11WindowResizeTest,
                         ::testing::Values(Setup{false, 1}, Setup{false, 2}, Setup{true, 1}, Setup{true, 2}),
                         nameOf);

}  // namespace
}  // namespace gp::x11test
