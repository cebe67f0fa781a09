#pragma once
// The X11 display our windows live on (a desktop of its own, or Xwayland in
// a Wayland session), with all a display gives the app: the application
// object, the status item in the tray (or in a window of its own), the
// desktop's light or dark and icon theme, its file chooser through the
// portal, the display's window list, desktops, keys and bell, and other
// applications' trees over the accessibility bus. The integrations that show
// windows build on it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/system/TrayClick.h"

namespace gp {

class Accessibility;
class Application;
class PlayerSounds;
class Screens;
class X11Desktop;
class X11DesktopAppearance;
class X11SystemServices;
class X11Tray;
class DisplayAccessibility;
struct IntegrationContext;

class X11Display {
 public:
  // The display DISPLAY names. What does not start (the tray without a
  // session bus, the accessibility bus, the appearance's sources) goes to
  // `notes` with the reason; the error says why there is no display at all.
  static Expected<std::unique_ptr<X11Display>> open(IntegrationContext& context, std::vector<std::string>& notes);
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  Application& application() { return *application_; }
  // The display's window list, desktops, workspace, keys and bell.
  X11SystemServices& system() { return *system_; }
  // Other applications' trees; where the accessibility bus cannot be
  // reached, an interface that refuses and says why.
  std::shared_ptr<Accessibility> accessibility() const { return accessibility_; }
  std::shared_ptr<Screens> screens() const;
  // The alert sounds, through the desktop's sound player.
  std::shared_ptr<PlayerSounds> sounds() const { return sounds_; }

  // Where the desktop must be told where our windows go (it would not leave
  // them where they ask to be).
  void placeWindowsWith(std::function<void(std::uint32_t xid, int x, int y, bool sticky)> place);
  // Where a tray host's click lies, where the host does not say.
  void readTrayClicksWith(TrayClickPlace place);
  // Gives our managed windows the keyboard through the desktop as well,
  // where it refuses our own request.
  void focusWindowsWith(std::function<void(std::uint32_t xid)> focus);

 private:
  X11Display() = default;

  std::unique_ptr<X11Desktop> x11_;
  std::unique_ptr<X11SystemServices> system_;
  std::unique_ptr<Application> application_;
  std::unique_ptr<X11Tray> tray_;
  std::unique_ptr<DisplayAccessibility> trees_;
  std::shared_ptr<Accessibility> accessibility_;
  std::unique_ptr<X11DesktopAppearance> appearance_;  // the desktop's light or dark; tells the application
  std::shared_ptr<PlayerSounds> sounds_;
  // The destructor ends them in an order of its own, not the reverse of the above.
};

}  // namespace gp
