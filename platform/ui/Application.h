#pragma once
// The application object: the one place that knows every window of ours,
// which of them is key and main, whether the application is active, its
// appearance, the event being handled, modal sessions, the menu on screen,
// the drag under way, the status bar, the shared colour panel and the display
// cycle that lays out and draws every window once per turn. It reaches
// the desktop only through the window server it is given, and time only
// through the main loop and clock it is given. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventMonitors.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextClipboard.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/WindowButtonLayout.h"
#include "platform/system/WindowList.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

class ApplicationDelegate;
class ColorPanel;
class DesktopFileChooser;
class IconTheme;
class DisplayCycle;
class DragImageWindow;
class DraggingSession;
class Menu;
class MenuWindow;
class ScriptedUser;
class StatusBar;
class ToolTipController;
class View;
class Window;
class WindowServer;

struct ApplicationServices {
  MainLoop* loop = nullptr;           // required
  const MediaClock* clock = nullptr;  // required
  WindowServer* server = nullptr;     // required
};

class Application {
 public:
  explicit Application(ApplicationServices services);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  MainLoop& loop() const { return *services_.loop; }
  const MediaClock& clock() const { return *services_.clock; }
  WindowServer& server() const { return *services_.server; }
  // After a burst of drawing (a ring, a toast): the desktop lets go of the
  // pictures it keeps for quick frames and the heap gives its free pages back.
  void giveBackDrawingMemory();
  EventMonitors& monitors() { return monitors_; }
  // Shared by every window: one turn lays out and displays them all, then
  // delivers the animation completions that fell due.
  DisplayCycle& displayCycle() const { return *cycle_; }
  // What a host of this application's views is built with: its loop,
  // monitors, clock and display cycle.
  ViewHostServices hostServices();

  // ---- Life (Application.cpp) ----
  void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
  ApplicationDelegate* delegate() const { return delegate_; }
  // Tells the delegate that launching will and did finish; once.
  void finishLaunching();
  bool isRunning() const { return running_; }
  // Finishes launching, then runs the main loop until terminate().
  void run();
  // Asks the delegate, then tells it and ends run(). The program's entry
  // decides what ending the run means (normally: return from main).
  void terminate();
  bool isTerminated() const { return terminated_; }
  // The user opened the application again (clicked its icon, ran it again).
  void reopen();

  // An application that may not activate never takes the front or the key
  // focus (a report drawn off screen); on by default.
  void setMayActivate(bool may);

  // ---- Activation (ApplicationWindows.cpp) ----
  bool isActive() const { return active_; }
  // Brings the application (and its key window) to the front.
  void activate(bool ignoringOtherApps = true);
  // Gives the front back to the application that had it before.
  void deactivate();
  // Another application came to the front (the user clicked one of its windows).
  void resignActive();

  // ---- Windows (ApplicationWindows.cpp) ----
  // Every window of ours, in creation order.
  const std::vector<Window*>& windows() const { return windows_; }
  // Our windows that are ordered in, front to back.
  std::vector<Window*> orderedWindows() const;
  Window* windowWithNumber(uint32_t number) const;
  // The frontmost window on screen at a screen point that takes the
  // pointer: one of ours (unless it ignores the mouse or is fully
  // transparent) or another application's (`foreign`). Both empty over the
  // bare desktop.
  struct WindowHit {
    Window* ours = nullptr;
    std::optional<WindowInfo> foreign;
  };
  WindowHit windowAt(Point screen) const;
  Window* keyWindow() const { return key_; }
  Window* mainWindow() const { return main_; }

  // ---- Appearance ----
  // The desktop's appearance, which windows follow unless they set their own.
  Appearance systemAppearance() const { return systemAppearance_; }
  void setSystemAppearance(Appearance appearance);
  std::optional<Appearance> appearance() const { return appearance_; }
  void setAppearance(std::optional<Appearance> appearance);
  Appearance effectiveAppearance() const { return appearance_.value_or(systemAppearance_); }
  // Where titled windows put their close and minimise buttons: the
  // desktop's layout, the standard one until told.
  // Without minimising (below) the layout leaves that button out.
  const WindowButtonLayout& windowButtonLayout() const { return shownLayout_; }
  void setWindowButtonLayout(WindowButtonLayout layout);
  // Whether the desktop can minimise our windows, keeping a way back to them
  // (a taskbar's entry); true until told.
  bool windowsCanMinimize() const { return canMinimize_; }
  void setWindowsCanMinimize(bool can);

  // ---- Window animations ----
  // Whether anything shows the windows' animated frames and alphas. Where
  // nothing does (a program with no display), an animation sets its start
  // value, then its end value at its end time, without the 60 frames a
  // second in between; its completion runs when it would have.
  bool showsAnimationFrames() const { return showsAnimationFrames_; }
  void setShowsAnimationFrames(bool shows) { showsAnimationFrames_ = shows; }

  // ---- Screens and pointer ----
  std::vector<Screen> screens() const;
  // The screen of the key window, else the primary screen.
  std::optional<Screen> mainScreen() const;
  // The pointer in screen coordinates.
  Point mouseLocation() const;

  // ---- Events ----
  // The event being handled, if any.
  const Event* currentEvent() const { return current_; }
  // Hands an event to one of our windows, with currentEvent() set meanwhile.
  void sendEvent(Window& window, const Event& e);
  // When the user last pressed a pointer button anywhere on the display
  // (media time, 0 before any), as the desktop reads it: a real press, never
  // the clicks a tray hands over. Tells the release of a press that already
  // acted (it closed the popover) from a new click.
  double lastPointerPress() const { return lastPointerPress_; }
  void notePointerPress(double mediaTime) { lastPointerPress_ = mediaTime; }

  // ---- Modal sessions (ApplicationModal.cpp) ----
  // Runs the main loop in the modal mode until stopModal(); events reach only
  // `window` (and menus) meanwhile. kAbort when the run ended otherwise.
  ModalResponse runModal(Window& window);
  void stopModal(ModalResponse response);
  void abortModal() { stopModal(modalresponse::kAbort); }
  Window* modalWindow() const;

  // ---- Menus (ApplicationMenus.cpp) ----
  // Shows a menu with its top-left corner at a screen point. A scripted user
  // answers at once; otherwise the menu stays on screen until an item is
  // chosen or it is dismissed. True when an item was chosen at once.
  bool popUpMenu(std::shared_ptr<Menu> menu, Point screenTopLeft, std::optional<Appearance> appearance = {});
  const std::shared_ptr<Menu>& openMenu() const { return openMenu_; }
  MenuWindow* openMenuWindow() const { return menuWindow_.get(); }
  // As the user would; false without an open menu or when the item cannot
  // be chosen (missing, a separator, disabled).
  bool chooseMenuItem(std::string_view title);
  bool chooseMenuItemAt(int index);
  void dismissMenu();

  // ---- The person at the screen ----
  // Answers menus, alerts and open panels; none: they wait for events.
  void setUser(ScriptedUser* user) { user_ = user; }
  ScriptedUser* user() const { return user_; }

  // ---- Presses the desktop takes over ----
  // A view handed the press being delivered to the desktop (its window
  // manager resizes the window): no drag or release of it will come. The
  // presenter ends the press once it has delivered it.
  void notePressTakenByDesktop() { pressTakenByDesktop_ = true; }
  bool takePressTakenByDesktop() { return std::exchange(pressTakenByDesktop_, false); }

  // ---- Drag and drop ----
  DraggingSession* draggingSession() const { return drag_.get(); }
  void setDraggingSession(std::unique_ptr<DraggingSession> session);
  void endDraggingSession();
  int nextDragSequence() { return ++dragSequence_; }
  // The dragged item's picture under the pointer (ApplicationDrag.cpp): shown
  // when a drag with an image begins, moved with it, and at the end put away
  // at once or, after a failed drop that asks for it, slid back first.
  void showDragImage(std::shared_ptr<const Image> image, const Rect& frame);
  void moveDragImage(const Rect& frame);
  void endDragImage(std::optional<Rect> slideBackTo);
  DragImageWindow* dragImageWindow() const { return dragImage_.get(); }

  // ---- Shared parts ----
  StatusBar& statusBar();
  // The one tooltip panel, shown for whichever window has a tooltip up.
  ToolTipController& toolTips();
  ColorPanel& sharedColorPanel();
  std::shared_ptr<const Image> applicationIconImage() const { return icon_; }
  void setApplicationIconImage(std::shared_ptr<const Image> image) { icon_ = std::move(image); }
  // What text fields copy to and paste from: this process's own until a
  // display puts its clipboard in place (setClipboard(nullptr) takes it back).
  TextClipboard& clipboard() { return clipboard_; }
  void setClipboard(std::shared_ptr<TextClipboard> clipboard) { clipboard_.setBackend(std::move(clipboard)); }
  // The desktop's icon theme; none: views draw their own icons.
  IconTheme* iconTheme() const { return iconTheme_.get(); }
  void setIconTheme(std::shared_ptr<IconTheme> theme);
  // The desktop named another icon theme: every view draws again.
  void setIconThemeName(const std::optional<std::string>& name);
  // The desktop's file chooser, which open panels ask first; none: their own.
  DesktopFileChooser* desktopFileChooser() const { return fileChooser_.get(); }
  void setDesktopFileChooser(std::shared_ptr<DesktopFileChooser> chooser) { fileChooser_ = std::move(chooser); }
  std::string name = "Glimmerpod";

 private:
  friend class Window;
  struct ModalSession {
    Window* window;
    std::optional<ModalResponse> response;
  };

  void addWindow(Window* w);
  void removeWindow(Window* w);
  void windowDidOrderIn(Window& w);
  void windowDidOrderOut(Window& w);
  void windowDidClose(Window& w);
  void makeKey(Window* w);
  void makeMain(Window* w);
  void chooseNextKeyWindow(Window* leaving);
  void applyAppearanceToWindows();
  void redrawEveryView();
  void closeMenuWindow();

  ApplicationServices services_;
  std::unique_ptr<DisplayCycle> cycle_;  // outlives the windows the application keeps
  EventMonitors monitors_;
  ApplicationDelegate* delegate_ = nullptr;
  ScriptedUser* user_ = nullptr;
  bool launched_ = false;
  bool running_ = false;
  bool showsAnimationFrames_ = true;
  bool terminated_ = false;
  bool mayActivate_ = true;
  bool active_ = false;
  Appearance systemAppearance_ = Appearance::Light;
  WindowButtonLayout buttonLayout_ = WindowButtonLayout::standard();
  WindowButtonLayout shownLayout_ = WindowButtonLayout::standard();
  bool canMinimize_ = true;
  std::optional<Appearance> appearance_;

  std::vector<Window*> windows_;
  Window* key_ = nullptr;
  Window* main_ = nullptr;
  const Event* current_ = nullptr;
  double lastPointerPress_ = 0;
  std::vector<ModalSession> modal_;

  std::shared_ptr<Menu> openMenu_;
  std::unique_ptr<MenuWindow> menuWindow_;
  std::vector<std::unique_ptr<MenuWindow>> retiredMenuWindows_;
  std::unique_ptr<DraggingSession> drag_;
  bool pressTakenByDesktop_ = false;
  std::unique_ptr<DragImageWindow> dragImage_;
  std::vector<std::unique_ptr<DragImageWindow>> retiredDragImages_;
  int dragSequence_ = 0;
  std::unique_ptr<StatusBar> statusBar_;
  std::unique_ptr<ToolTipController> toolTips_;
  std::unique_ptr<ColorPanel> colorPanel_;
  std::shared_ptr<const Image> icon_;
  std::shared_ptr<IconTheme> iconTheme_;
  ClipboardSlot clipboard_;
  std::shared_ptr<DesktopFileChooser> fileChooser_;
  WeakPtrFactory<Application> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
