// A window nobody can see (covered by other windows, or minimised) asks for
// no frames while its animations run, and shows what it is now once it is
// seen again.
#include <xcb/xcb.h>

#include <functional>
#include <optional>

#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

constexpr WindowStyleMask kUnseenTitledStyle = windowstyle::kTitled | windowstyle::kClosable;

class X11UnseenWindowTest : public X11Test {
 protected:
  // Another client's window over the whole screen.
  xcb_window_t cover() {
    xcb_connection_t* c = probe->c();
    xcb_get_geometry_reply_t* root = xcb_get_geometry_reply(c, xcb_get_geometry(c, probe->root()), nullptr);
    const uint16_t width = root ? root->width : 4000, height = root ? root->height : 4000;
    free(root);
    return cover({0, 0, width, height});
  }
  // Another client's opaque window over `area` (root pixels).
  xcb_window_t cover(const PixelRect& area) {
    xcb_connection_t* c = probe->c();
    xcb_window_t id = xcb_generate_id(c);
    const uint32_t values[] = {0x202020, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, probe->root(), int16_t(area.x), int16_t(area.y),
                      uint16_t(area.width), uint16_t(area.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, id);
    probe->sync();
    return id;
  }
  // What a taskbar sends: ICCCM's request to iconify, EWMH's to activate.
  void sendToRoot(xcb_window_t w, const std::string& type, uint32_t first) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = probe->atom(type);
    e.data.data32[0] = first;
    xcb_send_event(probe->c(), 0, probe->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    probe->sync();
  }
};

TEST_F(X11UnseenWindowTest, AWindowOutOfSightRequestsNoFramesAndShowsItsStateWhenSeenAgain) {
  startDesktop({}, /*windowManager=*/true);
  struct Case {
    const char* what;
    std::function<void(uint32_t window)> hide, show;
  };
  xcb_window_t coverId = 0;
  const Case cases[] = {
      {"covered by another window", [&](uint32_t) { coverId = cover(); },
       [&](uint32_t) {
         xcb_destroy_window(probe->c(), coverId);
         probe->sync();
       }},
      {"minimised", [&](uint32_t id) { sendToRoot(id, "WM_CHANGE_STATE", 3 /* IconicState */); },
       [&](uint32_t id) { sendToRoot(id, "_NET_ACTIVE_WINDOW", 2 /* from a pager */); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = makeWindow(Rect::make(100, 300, 240, 120), kUnseenTitledStyle);
    auto view = std::make_shared<ProbeView>(Color::white(1));
    w->setContentView(view);
    addPulsingDot(*view);
    w->orderFront();
    settle();
    const uint32_t id = w->windowNumber();
    ASSERT_FALSE(server().isUnseen(id));
    // It animates while it shows.
    uint64_t frames = server().framesRun();
    pumpUntil([&] { return server().framesRun() > frames + 5; }, 3);
    ASSERT_GT(server().framesRun(), frames + 5);

    c.hide(id);
    ASSERT_TRUE(pumpUntil([&] { return server().isUnseen(id); }, 5));
    frames = server().framesRun();
    // A change while out of sight draws nothing either.
    view->setBackgroundColor(DynamicColor::fixed(Color::rgb(0, 0, 1)));
    const double until = clock.media().now() + 0.6;
    pumpUntil([&] { return clock.media().now() > until; }, 3);
    EXPECT_EQ(server().framesRun() - frames, 0u);

    c.show(id);
    ASSERT_TRUE(pumpUntil([&] { return !server().isUnseen(id); }, 5));
    settle();
    EXPECT_TRUE(pumpUntil([&] { return probe->pixel(id, 200, 60) == (Rgba8{0, 0, 255, 255}); }, 3))
        << "the window shows what it is now";
    frames = server().framesRun();
    EXPECT_TRUE(pumpUntil([&] { return server().framesRun() > frames + 5; }, 3)) << "its animation goes on";
    w->orderOut();
    settle();
  }
}

TEST_F(X11UnseenWindowTest, OurWindowMovingUnderACoverIsWeighedWithoutAskingTheServer) {
  startDesktop({}, /*windowManager=*/true);
  // A window of our own that covers nothing and is stacked by us alone, as
  // a toast sliding in is: borderless and passing clicks through.
  auto w = makeWindow(Rect::make(40, 40, 160, 90), 0);
  w->setIgnoresMouseEvents(true);
  auto view = std::make_shared<ProbeView>(Color::white(1));
  w->setContentView(view);
  addPulsingDot(*view);
  const Rect away = w->frame(), under = away.offsetBy(420, 0);
  w->setFrame(under);
  w->orderFront();
  settle();
  const uint32_t id = w->windowNumber();
  ASSERT_TRUE(server().isOverrideRedirect(id));
  const std::optional<PixelRect> there = server().pixelFrame(id);
  ASSERT_TRUE(there);
  w->setFrame(away);
  settle();
  // Another client's window over where ours is going, and a little more.
  const xcb_window_t other = cover({there->x - 10, there->y - 10, there->width + 20, there->height + 20});
  ASSERT_TRUE(pumpUntil([&] { return server().coverChecks() > 0; }, 3));
  settle();
  ASSERT_FALSE(server().isUnseen(id)) << "not under it yet";
  const uint64_t checks = server().coverChecks();

  // Slid under it in steps, then out again.
  for (double dx : {140.0, 280.0, 420.0}) {
    w->setFrame(away.offsetBy(dx, 0));
    settle();
  }
  EXPECT_TRUE(pumpUntil([&] { return server().isUnseen(id); }, 3)) << "wholly covered";
  const uint64_t frames = server().framesRun();
  const double until = clock.media().now() + 0.5;
  pumpUntil([&] { return clock.media().now() > until; }, 3);
  EXPECT_EQ(server().framesRun(), frames) << "no frames while nobody can see it";
  w->setFrame(away.offsetBy(380, 0));
  EXPECT_TRUE(pumpUntil([&] { return !server().isUnseen(id); }, 3)) << "a strip of it shows";
  EXPECT_TRUE(pumpUntil([&] { return server().framesRun() > frames + 3; }, 3)) << "and it animates again";
  EXPECT_EQ(server().coverChecks(), checks) << "our own moves asked the server nothing";

  // Another client's change is asked about.
  xcb_destroy_window(probe->c(), other);
  probe->sync();
  EXPECT_TRUE(pumpUntil([&] { return server().coverChecks() > checks; }, 3));
  w->orderOut();
  settle();
}

}  // namespace
}  // namespace gp::x11test
