#pragma once
// The Settings tab as the program builds it, for the main window's pane
// factory: the pane over the desktop's sounds, accessibility and workspace,
// with the one deep link every pane shares (it outlives the windows a theme
// pick rebuilds). Its hot-key rows change the keys through the entry's
// GlobalHotKeys, which exists by the time a window is made; without it they
// go through the window's rebind and show what the store holds. Main thread
// only.
#include <functional>
#include <string>

#include "app/shell/MainWindowPanes.h"

namespace gp {

class Application;
class GlobalHotKeys;
class UserDefaults;
class WidgetContext;
struct DesktopServices;
struct SettingsDeepLink;

struct SettingsPaneWiring {
  WidgetContext& widgets;
  Application& app;
  const DesktopServices& desktop;
  UserDefaults& defaults;  // where the hot keys are stored
  SettingsDeepLink& deepLink;
  std::function<GlobalHotKeys*()> hotKeys;
  // Replays the toasts' tile rings after the banner highlight changed.
  std::function<void()> refreshToastHighlights;
  std::string home;  // shown as "~" in the hidden projects' paths
};

PaneFactory makeSettingsPaneFactory(SettingsPaneWiring wiring);

}  // namespace gp
