#pragma once
// Tells a hot key's new press from the presses its key sends while held.
// Held down, a key repeats as presses only (the server's detectable
// auto-repeat) or, where the server cannot, as a release and a press with
// one time stamp; either way it fires once. A release can also be lost: on
// Xwayland the key's release goes to the window the hot key's action brought
// forward. A press that comes later after its key's last press than the
// keyboard's repeat delay (or its interval, when longer) is then no repeat,
// and fires. Times are the
// server's milliseconds, which wrap. Pure; private to this floor.
#include <cstdint>
#include <map>

namespace gp::x11 {

class KeyPressFilter {
 public:
  // Above the X server's own defaults (660 ms, then every 40 ms), so a
  // filter made before the keyboard's delay is known does not fire on repeats.
  static constexpr std::uint32_t kDefaultRepeatDelayMs = 700;
  // A repeat comes late by at most this much (a busy server, a slow client).
  static constexpr std::uint32_t kRepeatSlackMs = 250;

  explicit KeyPressFilter(std::uint32_t repeatDelayMs = kDefaultRepeatDelayMs) : longestGapMs_(repeatDelayMs) {}

  // The keyboard's delay before a held key repeats, and between repeats.
  void setRepeatTiming(std::uint32_t delayMs, std::uint32_t intervalMs) {
    longestGapMs_ = delayMs > intervalMs ? delayMs : intervalMs;
  }
  // True when this press is a new one, false for a held key's repeat.
  bool press(std::uint8_t key, std::uint32_t time);
  void release(std::uint8_t key, std::uint32_t time);

 private:
  struct Key {
    bool held = false;
    std::uint32_t lastPress = 0;
    bool released = false;  // lastRelease is known
    std::uint32_t lastRelease = 0;
  };
  std::uint32_t longestGapMs_;  // between two presses of a held key
  std::map<std::uint8_t, Key> keys_;
};

}  // namespace gp::x11
