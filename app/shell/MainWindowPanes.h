#pragma once
// The panes the main window does not build itself. The Stats and Settings
// tabs live on floors above the shell, so the program's entry hands the
// window one factory for each; the window calls each once, the first time
// its tab shows or the pane is asked for (never, for a window that only
// shows its sessions), and keeps the pane as long as it lives (a rebuild
// after a theme or language change makes a new window, so new panes). A
// factory that is empty or gives none leaves a placeholder on that tab: the
// tab's title and nothing else.
//
// The window drives a pane through TabPane (app/widgets/TabPane.h):
//   paneDidAppear     every time its tab is shown (also when it already was);
//   paneDidDisappear  when another tab replaces it, when the window is parked
//                     (closed or minimised by the user) and before the
//                     window closes for a rebuild; a second call must be
//                     harmless;
//   refresh(usage)    the Stats pane, when its tab is shown and after every
//                     reload while it is current, with the last snapshot.
// The pane's view fills the tab's area; nothing else of it is asked.
#include <functional>
#include <memory>
#include <optional>

#include "app/core/HotKeyAction.h"
#include "app/core/model/MainTab.h"
#include "app/widgets/TabPane.h"

namespace gp {

// What a pane may ask of the main window, given to its factory.
struct PaneLinks {
  // Stores and binds a hot key the user recorded or cleared on the pane.
  std::function<void(HotKeyAction, const std::optional<HotKeyCombo>&)> rebindHotKey;
  // Shows another tab of the window.
  std::function<void(MainTab)> showTab;
};

using PaneFactory = std::function<std::shared_ptr<TabPane>(const PaneLinks&)>;

struct MainWindowPanes {
  PaneFactory stats;
  PaneFactory settings;
};

}  // namespace gp
