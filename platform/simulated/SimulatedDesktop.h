#pragma once
// A desktop in memory: displays with Spaces, running applications with
// windows and accessibility trees, the window stacking order, the front
// application, the pointer, idle time, hot keys, scripts, sounds, pasteboards
// and opened URLs. Every simulated system service reads and changes this one
// model, so what one service does (a raise through accessibility, a script
// that activates an application) is seen by the others (the window list, the
// workspace).
//
// Rules it keeps:
// - Windows stack front to back in one order; the window list puts higher
//   layers first and keeps that order within a layer.
// - A window is on screen when it is ordered in, not minimised, its
//   application is not hidden, and it is on a Space its display shows.
// - An application's focused (and main) window is its frontmost window that
//   is ordered in, not minimised and listed to accessibility.
// - Raising a window brings it to the front and its application to the front.
//   Activating an application brings its focused window (or, with
//   ActivateAllWindows, all its windows) to the front and unhides it.
// - It never switches Spaces on its own: only setCurrentSpace does.
//
// Changes are reported to listeners on the thread that made them, after the
// model's lock is released; the simulated services relay them to the main
// loop. Safe to use from any thread.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Expected.h"
#include "platform/simulated/Scene.h"
#include "platform/system/AXElement.h"
#include "platform/system/AXValue.h"
#include "platform/system/CallbackList.h"
#include "platform/system/HotKeys.h"
#include "platform/system/Subscription.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

class SimulatedDesktop {
 public:
  struct Event {
    enum class Kind {
      ApplicationLaunched,
      ApplicationTerminated,
      ApplicationActivated,  // pid is the new front application
      ActiveSpaceChanged,
      AccessibilityNotification,  // element and notification say what
      HotKeyPressed,              // hotKey says which registration
    };
    Kind kind = Kind::ApplicationActivated;
    pid_t pid = 0;
    std::optional<RunningApplication> application;  // for the application kinds
    AXElement element;
    std::string notification;
    HotKeyId hotKey = 0;
  };
  struct Activation {
    pid_t pid = 0;
    std::uint32_t options = 0;
  };
  struct PerformedAction {
    AXElement element;
    std::string action;
  };
  struct OpenRequest {
    std::string target;
    std::string desktopId;  // empty for openURL
    bool operator==(const OpenRequest&) const = default;
  };
  struct PlayedSound {
    std::string name;
    double volume = 1;
  };
  struct RegisteredHotKey {
    HotKeyId id = 0;
    sim::HotKeyCombination combination;
  };

  static constexpr double kDefaultMessagingTimeout = 6.0;

  // One 1440 x 900 display at 2x with one Space, no applications. With a
  // clock, idle time grows as the clock runs; without one it stays as set.
  explicit SimulatedDesktop(const MediaClock* clock = nullptr);
  ~SimulatedDesktop();
  SimulatedDesktop(const SimulatedDesktop&) = delete;
  SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

  [[nodiscard]] Subscription addListener(std::function<void(const Event&)> fn);
  // Called on the changing thread, after the lock is released, when a change
  // moved what the window list or the screens show: a window opened, closed,
  // moved, restacked, minimised, hidden, shown full screen or made
  // transparent, another Space shown, the displays replaced.
  [[nodiscard]] Subscription addWindowListener(std::function<void()> fn);
  // The listeners of both kinds alive now (every observer, watch and relay
  // made over this desktop holds one): what a test compares before and after
  // work that must leave nothing behind.
  std::size_t listenerCount() const { return listeners_.size() + windowListeners_.size(); }

  // Displays and Spaces ------------------------------------------------------
  // Replaces the displays; the first is the primary one. Fails for no
  // displays, repeated display or Space ids, or a current Space not among the
  // display's Spaces.
  Expected<void> setDisplays(std::vector<sim::Display> displays);
  std::vector<sim::Display> displays() const;  // with defaults filled in
  // The display by its id or its Spaces identifier.
  Expected<void> setCurrentSpace(std::uint32_t displayId, std::uint64_t space);
  Expected<void> setCurrentSpace(const std::string& spacesIdentifier, std::uint64_t space);
  std::optional<std::uint64_t> currentSpace(std::uint32_t displayId) const;
  // Whether the window server's Space functions answer at all.
  void setSpacesAvailable(bool available);
  bool spacesAvailable() const;
  std::optional<std::string> displayIdentifierForWindow(std::uint32_t window) const;
  std::vector<std::uint64_t> spacesOfWindow(std::uint32_t window) const;

  // Applications -------------------------------------------------------------
  // Launches an application with its windows and trees; its windows come to
  // the front, in their given order. Fails for a pid in use, a window number
  // in use or an unknown Space.
  Expected<pid_t> addApplication(sim::Application desc);
  Expected<void> quitApplication(pid_t pid);
  std::vector<RunningApplication> applications() const;  // launch order
  std::optional<RunningApplication> application(pid_t pid) const;
  Expected<void> setHidden(pid_t pid, bool hidden);
  void addInstalled(sim::InstalledApplication app);

  std::optional<pid_t> frontmost() const;
  // Makes an application the front one without moving any window (or none
  // front at all), for setting up a scene.
  Expected<void> setFrontmost(std::optional<pid_t> pid);
  Expected<void> activate(pid_t pid, std::uint32_t options);
  std::vector<Activation> activations() const;

  // Windows ------------------------------------------------------------------
  // A new window goes to the front of the stacking order.
  Expected<std::uint32_t> addWindow(pid_t owner, sim::Window desc);
  Expected<void> closeWindow(std::uint32_t number);
  Expected<void> raiseWindow(std::uint32_t number);
  Expected<void> setWindowBounds(std::uint32_t number, ScreenRect bounds);
  Expected<void> setWindowTitle(std::uint32_t number, std::string title);
  Expected<void> setWindowMinimized(std::uint32_t number, bool minimized);
  Expected<void> setWindowOrderedIn(std::uint32_t number, bool orderedIn);
  // Alpha 0 to 1; the window keeps its place, number and element. Neither
  // these nor the layer are visible to accessibility, so nothing is posted.
  Expected<void> setWindowAlpha(std::uint32_t number, double alpha);
  Expected<void> setWindowLayer(std::uint32_t number, int layer);
  // On every Space, or (turned off) on the current Space of the display the
  // window is on.
  Expected<void> setWindowAllSpaces(std::uint32_t number, bool allSpaces);
  Expected<void> moveWindowToSpace(std::uint32_t number, std::uint64_t space);
  // The listed windows first, in that order; the others keep theirs behind.
  // Unknown numbers are ignored.
  void setWindowOrder(const std::vector<std::uint32_t>& frontToBack);
  std::vector<std::uint32_t> windowOrder() const;  // every window, front to back
  std::vector<WindowInfo> windowList(WindowList::Option option) const;
  std::optional<WindowInfo> window(std::uint32_t number) const;
  std::optional<std::uint32_t> focusedWindow(pid_t pid) const;

  // The accessibility trees, as the applications see them ---------------------
  AXElement applicationElement(pid_t pid) const;
  AXElement windowElement(std::uint32_t number) const;    // null without such window
  AXElement taggedElement(const std::string& tag) const;  // null when no element has it
  // Adds an element (with its children) below an application or any element.
  Expected<AXElement> addElement(const AXElement& parent, sim::Element desc);
  Expected<void> removeElement(const AXElement& element);
  // Changes an attribute as the application itself would: no settable check;
  // posts the matching change notification.
  Expected<void> setElementAttribute(const AXElement& element, const std::string& name,
                                     AXValue value);
  Expected<void> focusElement(const AXElement& element);
  std::vector<PerformedAction> performedActions() const;
  // The time-out calls about the element wait: its own, else its
  // application's, else kDefaultMessagingTimeout.
  double messagingTimeout(const AXElement& element) const;
  // Calls that reached an application through the accessibility interface
  // (every call but setting a time-out and the trust check).
  std::size_t accessibilityCalls() const;

  void setTrusted(bool trusted);
  bool trusted() const;
  // How long each accessibility call to the application takes from now on
  // (a call whose time-out is shorter fails with CannotComplete).
  Expected<void> setResponseDelay(pid_t pid, double seconds);
  std::size_t trustPrompts() const;

  // The accessibility interface, as a client calls it -------------------------
  // These fail like the real interface: APIDisabled while not trusted,
  // CannotComplete when the application takes longer than the time-out,
  // InvalidElement for an element that is gone.
  bool axIsTrusted(bool prompt);
  Expected<AXValue> axAttribute(const AXElement& element, const std::string& name);
  Expected<std::vector<std::string>> axAttributeNames(const AXElement& element);
  Expected<bool> axIsSettable(const AXElement& element, const std::string& name);
  Expected<void> axSetAttribute(const AXElement& element, const std::string& name,
                                const AXValue& value);
  Expected<std::vector<std::string>> axActionNames(const AXElement& element);
  Expected<void> axPerformAction(const AXElement& element, const std::string& action);
  Expected<std::uint32_t> axWindowNumber(const AXElement& element);
  Expected<void> axSetMessagingTimeout(const AXElement& element, double seconds);
  // Whether an observer may be added for the element (trusted, element alive).
  Expected<void> axCheckObservable(const AXElement& element);

  // Pointer and idle time ----------------------------------------------------
  ScreenPoint pointer() const;  // window-server coordinates
  // Moving the pointer is input: idle time starts again from 0.
  void movePointer(ScreenPoint p);
  void setIdleSeconds(double seconds);
  double idleSeconds() const;

  // Hot keys -----------------------------------------------------------------
  void setTakenHotKeys(std::vector<sim::HotKeyCombination> taken);
  Expected<HotKeyId> registerHotKey(sim::HotKeyCombination combination);
  void unregisterHotKey(HotKeyId id);
  std::vector<RegisteredHotKey> registeredHotKeys() const;
  // The user presses a combination: true when a registration took it. A
  // press is input, so idle time starts again.
  bool pressHotKey(std::uint32_t keyCode, std::uint32_t modifiers);

  // Scripts, opening, sounds, pasteboards ------------------------------------
  void addScriptRule(sim::ScriptRule rule);  // tried after the earlier ones
  Expected<std::string> runScript(const std::string& script);
  std::vector<std::string> scripts() const;  // every script run, in order

  Expected<void> openURL(const std::string& url);
  Expected<void> open(const std::string& target, const std::string& desktopId);
  std::vector<OpenRequest> openRequests() const;

  std::vector<std::string> soundNames() const;
  Expected<void> playSound(const std::string& name, double volume);
  std::vector<PlayedSound> playedSounds() const;
  // The alert sound; beeps() counts them.
  void beep();
  int beeps() const;

  std::int64_t clearPasteboard(const std::string& pasteboard);
  Expected<void> setPasteboardData(const std::string& pasteboard, const std::string& type,
                                   std::string bytes);
  std::optional<std::string> pasteboardData(const std::string& pasteboard,
                                            const std::string& type) const;
  std::vector<std::string> pasteboardTypes(const std::string& pasteboard) const;
  std::int64_t pasteboardChangeCount(const std::string& pasteboard) const;

  struct State;  // the model's data; internal

 private:
  using Events = std::vector<Event>;
  // Runs fn(state, events) under the lock, then tells the listeners.
  template <typename F>
  auto change(F&& fn);
  template <typename F>
  auto read(F&& fn) const;

  const MediaClock* clock_;
  mutable std::mutex mutex_;
  std::unique_ptr<State> state_;
  CallbackList<const Event&> listeners_;
  CallbackList<> windowListeners_;
};

}  // namespace gp
