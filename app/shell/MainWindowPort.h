#pragma once
// What the window routing needs of the main window: the seam the main
// window's controller fills. The routing makes one on the first request to
// show it (through the factory the program's entry provides), hands it the
// rows while it shows, picks its tab, and closes it for good only when the
// windows are rebuilt after a theme or language change. Closing by the user
// only parks it (transparent, ignoring the mouse); minimising hands it to
// the desktop's taskbar where there is one, and counts as parked too.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/HotKeyAction.h"
#include "app/core/model/MainTab.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"

namespace gp {

class ListModel;
class Window;

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;

  // Set once by the routing after making it.
  std::function<void(const SessionRow&)> onJump;
  // Answers what keeps the folder from opening, said for the user; none when it went.
  std::function<std::optional<std::string>(const std::string& path)> onOpenProject;
  std::function<void(HotKeyAction, const std::optional<HotKeyCombo>&)> onRebindHotKey;
  // The desktop showed the minimised window again (its taskbar entry).
  std::function<void()> onRestored;

  // The window exists, is visible and is not parked.
  virtual bool isShown() const = 0;
  virtual bool isParked() const = 0;
  virtual MainTab currentTab() const = 0;
  virtual void reload(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) = 0;
  virtual void showTab(MainTab tab) = 0;
  // Un-parks the window and orders it front.
  virtual void showWindow() = 0;
  // Closes the window for real (no parking).
  virtual void closeForRebuild() = 0;
  // Pins the row of that shell's session when the Sessions tab shows.
  virtual void focusSession(std::int32_t shellPid) = 0;
  // The window itself; none before it exists.
  virtual Window* window() const = 0;
};

// Makes the main window over the shared list model.
using MainWindowFactory = std::function<std::unique_ptr<MainWindowPort>(ListModel& model)>;

}  // namespace gp
