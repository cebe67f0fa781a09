// The pictures kept to draw frames quickly are let go once a burst of
// drawing is over; asked while another window still animates (a toast went,
// the ring beside it pulses on), they stay for its frames and go when drawing
// stops.
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

class X11DrawingCachesTest : public X11Test {};

TEST_F(X11DrawingCachesTest, PicturesInUseGoOnlyWhenDrawingStops) {
  startDesktop({}, /*windowManager=*/false);
  int forgotten = 0, stops = 0;
  server().setCachesSink([&] { ++forgotten; });
  server().setQuietSink([&](bool stopped) { stops += stopped ? 1 : 0; });

  auto w = makeWindow(Rect::make(60, 60, 200, 100), windowstyle::kTitled);
  auto view = std::make_shared<ProbeView>(Color::white(1));
  w->setContentView(view);
  const std::shared_ptr<Layer> dot = addPulsingDot(*view);
  w->orderFront();
  settle();
  const uint64_t frames = server().framesRun();
  ASSERT_TRUE(pumpUntil([&] { return server().framesRun() > frames + 3; }, 3)) << "it animates";

  EXPECT_FALSE(server().forgetDrawingCaches()) << "a window still draws";
  EXPECT_EQ(forgotten, 0);
  dot->removeAllAnimations();
  ASSERT_TRUE(pumpUntil([&] { return stops > 0; }, 6)) << "drawing stopped";
  EXPECT_EQ(forgotten, 1) << "its pictures went then";

  EXPECT_TRUE(server().forgetDrawingCaches()) << "nothing draws now";
  EXPECT_EQ(forgotten, 2);
  w->orderOut();
  settle();
}

}  // namespace
}  // namespace gp::x11test
