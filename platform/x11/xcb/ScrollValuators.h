#pragma once
// XInput 2.1's view of the pointer over our windows: motion events with
// their scroll valuators (XI_Motion, selected on each of our windows) and
// changes of the device behind a master pointer (XI_DeviceChanged). A
// window with XI_Motion selected gets no core motion events, so its motion
// comes from here, scrolling or not. Private to this floor.
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/x11/xcb/SmoothScroll.h"

namespace gp::x11 {

class XcbConnection;

// A scroll valuator class among a device's classes, or none.
std::optional<ScrollAxis> scrollAxisOf(const xcb_input_device_class_t& c);
std::vector<ScrollAxis> scrollAxesIn(xcb_input_device_class_iterator_t classes);
// The valuators an XI_Motion event carries, by number.
ValuatorMotion valuatorsOf(const xcb_input_motion_event_t& e);
double fromFp3232(const xcb_input_fp3232_t& v);

class ScrollValuators {
 public:
  // None without XInput 2.1 on the server.
  static std::unique_ptr<ScrollValuators> create(XcbConnection& x);

  // Selects motion and device changes on one of our windows.
  void watch(xcb_window_t window);
  uint8_t opcode() const { return opcode_; }
  // The scroll axes of every master pointer, as the server has them now.
  std::vector<std::pair<uint16_t, std::vector<ScrollAxis>>> masterAxes();

 private:
  ScrollValuators(XcbConnection& x, uint8_t opcode) : x_(x), opcode_(opcode) {}
  XcbConnection& x_;
  uint8_t opcode_;
};

}  // namespace gp::x11
