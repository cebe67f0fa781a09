// The display's screens as the other floors' service, read from queues of
// their own while the main loop runs (the focus ring turns its rectangles
// into screen points on its queue), also just after a desktop switch let
// the window server's layout go: what they read is what the main thread
// reads, and the window server and its connection are only ever touched
// on the main thread (where the thread checks are on, a read made on the
// queue's thread stops the program).
#include <xcb/xcb.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

class X11ScreensServiceTest : public X11Test {
 protected:
  // Shows desktop `index` as a window manager does: the root's
  // _NET_CURRENT_DESKTOP, which makes the window server read its layout again.
  void switchDesktop(std::uint32_t index) {
    xcb_change_property(probe->c(), XCB_PROP_MODE_REPLACE, probe->root(), probe->atom("_NET_CURRENT_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &index);
    probe->sync();
    settle();
  }
};

TEST_F(X11ScreensServiceTest, QueuesReadTheScreensAndThePointerTheMainThreadReads) {
  startDesktop("Xft.dpi:\t192\n");
  const std::shared_ptr<Screens> screens = desktop->screensService();
  probe->moveTo(300, 200);
  probe->sync();
  settle();
  const std::vector<ScreenInfo> onMain = screens->screens();
  ASSERT_EQ(onMain.size(), 1u);
  ASSERT_EQ(onMain[0].frame, (ScreenRect{0, 0, 640, 400}));
  const ScreenPoint pointerOnMain = screens->pointerLocation();
  EXPECT_EQ(pointerOnMain, (ScreenPoint{150, 300}));

  ThreadQueueFactory queues;
  const std::shared_ptr<SerialQueue> readers[2] = {queues.makeSerial("test.screens.one"),
                                                   queues.makeSerial("test.screens.two")};
  // A read with the layout held, and one after each of two switches let it go.
  const struct {
    const char* what;
    std::optional<std::uint32_t> show;
  } steps[] = {{"the layout held", std::nullopt}, {"desktop 2 shown", 1u}, {"desktop 1 shown again", 0u}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.show) switchDesktop(*step.show);
    // Shared with the queues: a read that never came back may still write.
    struct Reads {
      std::vector<ScreenInfo> screens[2];
      ScreenPoint pointers[2];
      std::atomic<int> done{0};
    };
    auto reads = std::make_shared<Reads>();
    for (int i = 0; i < 2; ++i) {
      readers[i]->async([reads, screens, i] {
        reads->screens[i] = screens->screens();
        reads->pointers[i] = screens->pointerLocation();
        ++reads->done;
      });
    }
    ASSERT_TRUE(pumpUntil([&] { return reads->done == 2; })) << "a queue's read never came back";
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(reads->screens[i], onMain);
      EXPECT_EQ(reads->pointers[i], pointerOnMain);
    }
  }
}

}  // namespace
}  // namespace gp::x11test
