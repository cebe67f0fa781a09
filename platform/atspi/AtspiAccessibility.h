#pragma once
// The accessibility interface over AT-SPI2, the desktop's accessibility bus.
// Reads go over a connection of their own, bounded by each application's
// messaging time-out; the events come in on the main loop (AtspiEvents).
//
// Threads: a read that has to ask another application never runs on the
// main thread. There it answers what the events last said (the focused
// window) or fails at once with CannotComplete; the ring queue and the scans
// ask for the rest.
//
// Geometry: the bus gives screen pixels; the interface answers in points
// (pixels / scale), top-left origin. A window's number is the window list's
// number of the application's window that holds the frame. Moves and
// resizes, which web-based applications do not announce, come from the
// window list (AtspiWindowWatch).
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/atspi/AtspiEvents.h"
#include "platform/atspi/AtspiFocusCache.h"
#include "platform/atspi/AtspiReader.h"
#include "platform/atspi/AtspiWindowWatch.h"
#include "platform/system/Accessibility.h"

namespace gp {

class MainLoop;
class WindowList;

class AtspiAccessibility final : public Accessibility {
 public:
  struct Options {
    double scale = 1.0;                         // screen pixels per point
    std::shared_ptr<const WindowList> windows;  // for window numbers; may be null
    // Asks the desktop to turn accessibility on (isTrusted(true)); may be empty.
    std::function<void()> turnOn;
  };
  static constexpr double kDefaultTimeout = 1.0;
  // The most elements a search for the focused element reads.
  static constexpr int kFocusSearchLimit = 6000;

  AtspiAccessibility(MainLoop& loop, Options options);
  ~AtspiAccessibility() override;

  // Main thread: the accessibility bus is at `address`; events start now,
  // reads connect at their first use. Fails when the bus cannot be reached.
  Expected<void> attach(const std::string& address);
  // Main thread: whether the desktop's accessibility is on, as its status says.
  void setBusEnabled(bool on) { enabled_ = on; }

  // Whether the desktop's accessibility is on; `prompt` asks for it to be
  // turned on (the answer comes later, through setBusEnabled()).
  bool isTrusted(bool prompt) override;
  // The switch is the user's: start-up does not ask (the log says what it costs).
  bool asksAtLaunch() const override { return false; }
  // Web-based applications do not announce them: observing them watches the
  // window list (AtspiWindowWatch).
  bool announcesWindowMoves() const override { return false; }
  AXElement applicationElement(pid_t pid) const override;
  Expected<AXValue> attribute(const AXElement& element, const std::string& name) const override;
  Expected<std::vector<std::string>> attributeNames(const AXElement& element) const override;
  Expected<bool> isAttributeSettable(const AXElement& element, const std::string& name) const override;
  Expected<void> setAttribute(const AXElement& element, const std::string& name, const AXValue& value) override;
  Expected<std::vector<std::string>> actionNames(const AXElement& element) const override;
  Expected<void> performAction(const AXElement& element, const std::string& action) override;
  Expected<std::uint32_t> windowNumber(const AXElement& element) const override;
  // One read of the extents, where AXPosition and AXSize would ask twice.
  Expected<ScreenRect> frame(const AXElement& element) const override;
  Expected<void> setMessagingTimeout(const AXElement& element, double seconds) override;
  Expected<Subscription> observe(const AXElement& element, const std::string& notification,
                                 Observer fn) override;

 private:
  struct Target {
    pid_t pid;
    atspi::ObjectRef object;  // with its bus name
    double timeout;
  };
  Expected<Target> target(const AXElement& element) const;
  Expected<std::shared_ptr<atspi::AtspiReader>> reader() const;
  Expected<std::string> busOf(pid_t pid, double timeout) const;
  Expected<AXValue> read(const Target& t, const std::string& name) const;
  Expected<std::vector<atspi::ObjectRef>> windowsOf(const Target& app) const;
  Expected<atspi::ObjectRef> focusedWindow(const Target& app) const;
  Expected<atspi::ObjectRef> focusedElement(const Target& app) const;
  Expected<AXValue> elementValue(pid_t pid, const Expected<atspi::ObjectRef>& o) const;
  Expected<ScreenRect> frameOf(const Target& t) const;

  MainLoop& loop_;
  Options options_;
  std::atomic<bool> enabled_{false};
  mutable atspi::AtspiFocusCache cache_;
  atspi::AtspiEvents events_;
  atspi::AtspiWindowWatch windowWatch_;
  mutable std::mutex mutex_;  // what follows
  std::string address_;
  mutable std::shared_ptr<atspi::AtspiReader> reader_;
  mutable std::map<pid_t, std::string> buses_;
  std::map<pid_t, double> timeouts_;
};

}  // namespace gp
