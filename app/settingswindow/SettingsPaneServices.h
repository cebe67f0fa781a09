#pragma once
// What the Settings tab uses besides the widget kit's context: the
// application (whose current event tells a slider's release from a drag),
// the deep link shared by every pane, and the desktop services its rows
// reach. Services left out make their rows do less: no sounds play, the
// permission box stays empty and a click on it does nothing. With the hot
// keys given, the recorders change them through GlobalHotKeys (and show what
// was stored after a refusal); without, they only tell the pane's onRebind.
// Everything must outlive the pane.
#include <functional>
#include <string>

namespace gp {

class Accessibility;
class Application;
class GlobalHotKeys;
class KeyNames;
class Sounds;
class Workspace;
struct SettingsDeepLink;

struct SettingsPaneServices {
  Application& app;
  SettingsDeepLink& deepLink;
  Sounds* sounds = nullptr;
  Accessibility* accessibility = nullptr;
  Workspace* workspace = nullptr;
  GlobalHotKeys* hotKeys = nullptr;
  // The system's alert sound, for a hot key typed without a modifier.
  std::function<void()> beep;
  // Replays the highlight of every toast on screen after the banner
  // setting changed; none while the app shows no toasts.
  std::function<void()> refreshToastHighlights;
  // The home directory, shown as "~" in the hidden projects' paths.
  std::string home;
  // How the keyboard layout names keys; none: the US layout's names.
  const KeyNames* keyNames = nullptr;
};

}  // namespace gp
