#include "platform/x11/xcb/KeyPressFilter.h"

namespace gp::x11 {

bool KeyPressFilter::press(std::uint8_t key, std::uint32_t time) {
  Key& k = keys_[key];
  bool fresh = true;
  if (k.held) {
    // Unsigned difference: right across the clock's wrap.
    fresh = time - k.lastPress > longestGapMs_ + kRepeatSlackMs;
  } else if (k.released && k.lastRelease == time) {
    fresh = false;  // a repeat sent as a release and a press at one moment
  }
  k.held = true;
  k.lastPress = time;
  return fresh;
}

void KeyPressFilter::release(std::uint8_t key, std::uint32_t time) {
  Key& k = keys_[key];
  k.held = false;
  k.released = true;
  k.lastRelease = time;
}

}  // namespace gp::x11
