/*
 * Decodes XInput's scroll classes and motion events into plain axis and valuator values, and makes
 * the requests that bring them. create() settles the version first; watch() then selects the
 * events window by window, and masterAxes() reads the axes as they stand.
 */
#include "platform/x11/xcb/ScrollValuators.h"

#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

// The integral part is signed and the fraction always adds to it: -1.5 comes as -2 and 0x80000000,
// which is -2 + 0.5.
double fromFp3232(const xcb_input_fp3232_t& v) {
  return static_cast<double>(v.integral) + static_cast<double>(v.frac) / 4294967296.0;
}

std::optional<ScrollAxis> scrollAxisOf(const xcb_input_device_class_t& c) {
  // len counts 4-byte units; a class too short for the scroll fields is refused before the cast
  // reads them.
  if (c.type != XCB_INPUT_DEVICE_CLASS_TYPE_SCROLL || c.len * 4u < sizeof(xcb_input_scroll_class_t))
    return std::nullopt;
  const auto& s = reinterpret_cast<const xcb_input_scroll_class_t&>(c);
  if (s.scroll_type != XCB_INPUT_SCROLL_TYPE_VERTICAL && s.scroll_type != XCB_INPUT_SCROLL_TYPE_HORIZONTAL)
    return std::nullopt;
  return ScrollAxis{s.number, s.scroll_type == XCB_INPUT_SCROLL_TYPE_HORIZONTAL, fromFp3232(s.increment)};
}

std::vector<ScrollAxis> scrollAxesIn(xcb_input_device_class_iterator_t classes) {
  std::vector<ScrollAxis> axes;
  for (; classes.rem > 0; xcb_input_device_class_next(&classes))
    if (auto axis = scrollAxisOf(*classes.data)) axes.push_back(*axis);
  return axes;
}

ValuatorMotion valuatorsOf(const xcb_input_motion_event_t& e) {
  ValuatorMotion m{e.deviceid, e.sourceid, e.time, {}};
  // XI_Motion shares its layout with the button press event, hence the accessors' names.
  const uint32_t* mask = xcb_input_button_press_valuator_mask(&e);
  const int words = xcb_input_button_press_valuator_mask_length(&e);
  const xcb_input_fp3232_t* values = xcb_input_button_press_axisvalues(&e);
  const int count = xcb_input_button_press_axisvalues_length(&e);
  // The values come in the order of the mask's set bits.
  int next = 0;
  // Bit b of word w stands for valuator w * 32 + b, so bit 2 of word 1 is number 34. A mask with
  // bits 2 and 3 set pairs the first value with valuator 2 and the second with 3. The count stops
  // the walk when the mask has more bits than there are values.
  for (int word = 0; word < words; ++word)
    for (int bit = 0; bit < 32 && next < count; ++bit)
      if (mask[word] & (1u << bit))
        m.values.emplace_back(static_cast<uint16_t>(word * 32 + bit), fromFp3232(values[next++]));
  return m;
}

std::unique_ptr<ScrollValuators> ScrollValuators::create(XcbConnection& x) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x.c(), &xcb_input_id);
  if (!ext || !ext->present) return nullptr;
  Reply<xcb_input_xi_query_version_reply_t> v(
      xcb_input_xi_query_version_reply(x.c(), xcb_input_xi_query_version(x.c(), 2, 1), nullptr));
  x.scheduleDrain();
  // Scroll classes came with XInput 2.1, so 2.0 is not enough.
  if (!v || v->major_version < 2 || (v->major_version == 2 && v->minor_version < 1)) return nullptr;
  return std::unique_ptr<ScrollValuators>(new ScrollValuators(x, ext->major_opcode));
}

void ScrollValuators::watch(xcb_window_t window) {
  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_DEVICE_CHANGED};
  // Only queued here: the selection reaches the server at the connection's next flush.
  xcb_input_xi_select_events(x_.c(), window, 1, &mask.head);
}

std::vector<std::pair<uint16_t, std::vector<ScrollAxis>>> ScrollValuators::masterAxes() {
  std::vector<std::pair<uint16_t, std::vector<ScrollAxis>>> out;
  Reply<xcb_input_xi_query_device_reply_t> r(xcb_input_xi_query_device_reply(
      x_.c(), xcb_input_xi_query_device(x_.c(), XCB_INPUT_DEVICE_ALL_MASTER), nullptr));
  x_.scheduleDrain();
  if (!r) return out;
  for (auto it = xcb_input_xi_query_device_infos_iterator(r.get()); it.rem > 0; xcb_input_xi_device_info_next(&it)) {
    // The query returns master keyboards as well. A pointer without scroll axes still gets an
    // entry, with an empty list.
    if (it.data->type != XCB_INPUT_DEVICE_TYPE_MASTER_POINTER) continue;
    out.emplace_back(it.data->deviceid, scrollAxesIn(xcb_input_xi_device_info_classes_iterator(it.data)));
  }
  return out;
}

}  // namespace gp::x11
