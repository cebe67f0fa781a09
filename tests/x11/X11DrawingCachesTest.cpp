// The pictures kept to draw frames quickly are let go once a burst of
// drawing is over; asked while another window still animates (a toast went,
// the ring beside it pulses on), they stay for its frames and go when drawing
// stops.
#include "platform/graphics/BasicAnimation.h"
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
  auto dot = Layer::create();
  dot->setFrame(Rect::make(10, 10, 20, 20));
  dot->backgroundColor = Color::rgb(1, 0, 0);
  auto pulse = BasicAnimation::fromTo("opacity", 0.2, 1.0, 0.3);
  pulse.autoreverses = true;
  pulse.repeatCount = kRepeatForever;
  dot->addAnimation(pulse, "pulse", clock.media().now());
  view->layer()->addSublayer(dot);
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
