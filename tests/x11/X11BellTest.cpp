// The alert sound on a display: another client that listens for the
// keyboard's bell hears one ring per beep, at the user's base volume.
#include <xcb/xcb.h>
// The XKB header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

#include "platform/system/ProcTable.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

class X11BellTest : public X11Test {
 protected:
  // The probe asks to hear the keyboard's bell notifications.
  void listenForBells() {
    xcb_connection_t* c = probe->c();
    xcb_xkb_use_extension_reply_t* use =
        xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    ASSERT_NE(use, nullptr);
    const bool supported = use->supported;
    free(use);
    ASSERT_TRUE(supported) << "the server has no XKB";
    xkbEvent_ = xcb_get_extension_data(c, &xcb_xkb_id)->first_event;
    xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr);
    probe->sync();
  }
  // The bells the probe heard since the last call, each one's percent.
  std::vector<int> bellsHeard() {
    std::vector<int> out;
    while (xcb_generic_event_t* e = xcb_poll_for_event(probe->c())) {
      const auto* bell = reinterpret_cast<const xcb_xkb_bell_notify_event_t*>(e);
      if ((e->response_type & 0x7f) == xkbEvent_ && bell->xkbType == XCB_XKB_BELL_NOTIFY)
        out.push_back(bell->percent);
      free(e);
    }
    return out;
  }

  ProcTable processes;
  uint8_t xkbEvent_ = 0;
};

TEST_F(X11BellTest, EachBeepRingsTheDisplaysBellOnce) {
  startDesktop();
  listenForBells();
  X11SystemOptions options;
  options.display = display->name;
  auto services = X11SystemServices::connect(loop, processes, options);
  ASSERT_TRUE(services) << services.error().message;
  std::shared_ptr<Beeper> beeper = (*services)->beeper();
  ASSERT_NE(beeper, nullptr);
  EXPECT_TRUE(bellsHeard().empty());

  beeper->beep();
  beeper->beep();
  std::vector<int> heard;
  ASSERT_TRUE(pumpUntil([&] {
    probe->sync();
    for (int p : bellsHeard()) heard.push_back(p);
    return heard.size() >= 2;
  }));
  loop.runFor(0.1);
  probe->sync();
  for (int p : bellsHeard()) heard.push_back(p);
  EXPECT_EQ(heard.size(), 2u) << "one ring per beep";
  // Percent 0 asks for the base volume, which the server reports as set (50 by default).
  for (int p : heard) EXPECT_EQ(p, 50);
}

}  // namespace
}  // namespace gp::x11test
