#pragma once
// The alert sounds' names, shared by the settings that store them, the
// status hook that plays them and the app's player: the event sounds of the
// freedesktop sound theme (its speaker tests left out), which is also the
// name of each sound's file in the theme. Values stored by older versions
// name sounds of another desktop; each stands for the theme sound it has
// always played here. Header only: the static hook helper uses it too.
#include <array>
#include <optional>
#include <string_view>

namespace gp {

inline constexpr std::array<std::string_view, 26> kAlertSoundNames = {
    "alarm-clock-elapsed", "audio-volume-change", "bell",
    "camera-shutter",      "complete",            "device-added",
    "device-removed",      "dialog-error",        "dialog-information",
    "dialog-warning",      "message",             "message-new-instant",
    "network-connectivity-established",           "network-connectivity-lost",
    "phone-incoming-call", "phone-outgoing-busy", "phone-outgoing-calling",
    "power-plug",          "power-unplug",        "screen-capture",
    "service-login",       "service-logout",      "suspend-error",
    "trash-empty",         "window-attention",    "window-question"};

inline constexpr std::string_view kDefaultDoneSound = "complete";
inline constexpr std::string_view kDefaultNeedsSound = "dialog-warning";

// The theme sound an older stored name stands for; none for any other text.
constexpr std::optional<std::string_view> alertSoundForOlderName(std::string_view name) {
  struct Pair {
    std::string_view older, current;
  };
  constexpr std::array<Pair, 14> kOlder = {{{"Basso", "dialog-error"},
                                            {"Blow", "service-logout"},
                                            {"Bottle", "message-new-instant"},
                                            {"Frog", "device-removed"},
                                            {"Funk", "dialog-warning"},
                                            {"Glass", "complete"},
                                            {"Hero", "service-login"},
                                            {"Morse", "phone-outgoing-calling"},
                                            {"Ping", "bell"},
                                            {"Pop", "message"},
                                            {"Purr", "power-plug"},
                                            {"Sosumi", "suspend-error"},
                                            {"Submarine", "device-added"},
                                            {"Tink", "audio-volume-change"}}};
  for (const Pair& p : kOlder) {
    if (p.older == name) return p.current;
  }
  return std::nullopt;
}

// A stored value as it reads today: an older name becomes its theme sound;
// anything else ("off", a current name, an unknown word) stays as it is.
constexpr std::string_view currentAlertSoundName(std::string_view stored) {
  return alertSoundForOlderName(stored).value_or(stored);
}

}  // namespace gp
