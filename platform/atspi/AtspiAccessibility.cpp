// The interface's plumbing: handles, the bus connection, time-outs, the
// window numbers and the observers.
#include "platform/atspi/AtspiAccessibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/atspi/AtspiElementRef.h"
#include "platform/atspi/AtspiProtocol.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/AXNames.h"
#include "platform/system/WindowList.h"

namespace gp {

using atspi::AtspiElementRef;
using atspi::ObjectRef;

// The window watch posts its notifications into events_, so observers receive them the same way as
// those that come from the bus.
AtspiAccessibility::AtspiAccessibility(MainLoop& loop, Options options)
    : loop_(loop),
      options_(std::move(options)),
      events_(loop, cache_),
      windowWatch_(loop, options_.windows, [this](pid_t pid, const char* n) { events_.post(pid, n); }) {
  if (options_.scale <= 0) options_.scale = 1;
}

AtspiAccessibility::~AtspiAccessibility() = default;

// Drops the old reader together with the old address, under one lock, so the next reader() call
// connects to the new bus. The lock is released before the event side starts.
Expected<void> AtspiAccessibility::attach(const std::string& address) {
  {
    std::lock_guard lock(mutex_);
    address_ = address;
    reader_.reset();
  }
  return events_.start(address);
}

// Does not wait for the outcome of the prompt: it returns enabled_ as it stands right after turnOn
// was called.
bool AtspiAccessibility::isTrusted(bool prompt) {
  if (prompt && !enabled_ && options_.turnOn) options_.turnOn();
  return enabled_;
}

// The handle gets the process and the root path but an empty bus name, so making one needs no
// request. target() looks the name up when the handle is used.
AXElement AtspiAccessibility::applicationElement(pid_t pid) const {
  if (pid <= 0) return AXElement();
  return AXElement(std::make_shared<AtspiElementRef>(pid, ObjectRef{"", atspi::kRootPath}));
}

// Connects on first use and shares that reader afterwards. The mutex stays held while connecting,
// so two threads cannot open two connections, but others needing the mutex wait meanwhile. A
// failed attempt stores nothing, and the next call tries again. The shared pointer keeps a reader
// alive for its caller even if attach() drops it.
Expected<std::shared_ptr<atspi::AtspiReader>> AtspiAccessibility::reader() const {
  std::lock_guard lock(mutex_);
  if (reader_) return reader_;
  if (address_.empty()) return axError(AXError::APIDisabled, "the accessibility bus is not known yet");
  auto connected = atspi::AtspiReader::connect(address_);
  if (!connected) return axError(AXError::APIDisabled, connected.error().message);
  reader_ = std::move(*connected);
  return reader_;
}

// Asks the listed applications one by one for their process until one matches, and remembers the
// match. The time-out goes to each request separately: with five applications, up to six requests
// get the full time each. A failed search is not remembered, so an application that appears later
// can still be found.
Expected<std::string> AtspiAccessibility::busOf(pid_t pid, double timeout) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = buses_.find(pid); it != buses_.end()) return it->second;
  }
  auto r = reader();
  if (!r) return r.error();
  auto apps = (*r)->applications(timeout);
  if (!apps) return apps.error();
  for (const ObjectRef& app : *apps) {
    auto owner = (*r)->pidOf(app.bus, timeout);
    // An application whose process cannot be told is skipped and does not end the search.
    if (owner && *owner == pid) {
      std::lock_guard lock(mutex_);
      buses_[pid] = app.bus;
      return app.bus;
    }
  }
  return axError(AXError::InvalidElement,
                 "process " + std::to_string(pid) + " shows no accessibility tree (is accessibility on?)");
}

// Turns a handle into what a request needs: process, object with its bus name, and time-out. The
// methods below that call it inherit its refusals, including the one on the main thread.
Expected<AtspiAccessibility::Target> AtspiAccessibility::target(const AXElement& element) const {
  auto* ref = dynamic_cast<const AtspiElementRef*>(element.ref());
  if (!ref) return axError(AXError::IllegalArgument, "not an element of the accessibility bus");
  double timeout = kDefaultTimeout;
  {
    std::lock_guard lock(mutex_);
    if (auto it = timeouts_.find(ref->pid()); it != timeouts_.end()) timeout = it->second;
  }
  // Tested before busOf, which may connect and wait for replies and would hold up the main loop.
  if (loop_.isMainThread())
    return axError(AXError::CannotComplete, "applications are not asked on the main thread");
  Target t{ref->pid(), ref->object(), timeout};
  if (t.object.bus.empty()) {
    auto bus = busOf(t.pid, timeout);
    if (!bus) return bus.error();
    t.object.bus = *bus;
  }
  return t;
}

Expected<void> AtspiAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  auto* ref = dynamic_cast<const AtspiElementRef*>(element.ref());
  if (!ref) return axError(AXError::IllegalArgument, "not an element of the accessibility bus");
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(seconds > 0) || !std::isfinite(seconds)) return axError(AXError::IllegalArgument, "a time-out must be positive");
  std::lock_guard lock(mutex_);
  // Stored by process, so the time-out holds for every element of that application, not just the
  // one passed in.
  timeouts_[ref->pid()] = seconds;
  return {};
}

Expected<std::vector<std::string>> AtspiAccessibility::attributeNames(const AXElement& element) const {
  auto t = target(element);
  if (!t) return t.error();
  std::vector<std::string> names = {ax::Role,        ax::Title,    ax::Description, ax::Identifier,
                                    ax::DOMIdentifier, ax::DOMClassList, ax::Position, ax::Size,
                                    ax::Frame,       ax::Focused,  ax::Enabled,     ax::Parent,
                                    ax::Children,    ax::Window,   ax::Minimized};
  // Only the application's root object offers the window and focus attributes.
  if (t->object.path == atspi::kRootPath)
    names.insert(names.end(), {ax::Windows, ax::FocusedWindow, ax::MainWindow, ax::FocusedUIElement});
  return names;
}

Expected<bool> AtspiAccessibility::isAttributeSettable(const AXElement& element, const std::string&) const {
  auto t = target(element);
  if (!t) return t.error();
  // No attribute is settable, in line with setAttribute, which refuses every name.
  return false;
}

// Does not go through target(), so the refusal needs no bus request and is the same on the main
// thread.
Expected<void> AtspiAccessibility::setAttribute(const AXElement& element, const std::string& name, const AXValue&) {
  if (!dynamic_cast<const AtspiElementRef*>(element.ref()))
    return axError(AXError::IllegalArgument, "not an element of the accessibility bus");
  // Web-based applications build their tree when the desktop's accessibility
  // is on, not at a flag of their own.
  return axError(AXError::AttributeUnsupported, name + " cannot be set over the accessibility bus");
}

Expected<std::vector<std::string>> AtspiAccessibility::actionNames(const AXElement& element) const {
  auto t = target(element);
  if (!t) return t.error();
  return std::vector<std::string>{};
}

Expected<void> AtspiAccessibility::performAction(const AXElement& element, const std::string& action) {
  auto t = target(element);
  if (!t) return t.error();
  return axError(AXError::ActionUnsupported, action + " is not performed over the accessibility bus");
}

// Matches the element's frame against the window list, since the number comes from there and not
// from the bus. Zero stands for "none found" throughout.
Expected<std::uint32_t> AtspiAccessibility::windowNumber(const AXElement& element) const {
  auto t = target(element);
  if (!t) return t.error();
  if (!options_.windows) return axError(AXError::AttributeUnsupported, "no window list to number windows with");
  auto frame = frameOf(*t);
  if (!frame) return frame.error();
  // The application's window holding the frame's centre, closest in size.
  const ScreenPoint centre = frame->center();
  std::uint32_t best = 0;
  double bestDiff = std::numeric_limits<double>::infinity();
  std::uint32_t only = 0;
  int count = 0;
  for (const WindowInfo& w : options_.windows->windows(WindowList::Option::All)) {
    if (w.ownerPid != t->pid || w.layer != 0) continue;
    ++count;
    only = w.number;
    if (!w.bounds.contains(centre)) continue;
    // Compares areas: for a frame of 800 × 600 (480000), a window of 820 × 640 is off by 44800 and
    // one of 300 × 200 by 420000, so the first wins. On a tie the earlier window in the list
    // stays.
    const double diff = std::abs(w.bounds.width * w.bounds.height - frame->width * frame->height);
    if (diff < bestDiff) {
      bestDiff = diff;
      best = w.number;
    }
  }
  // If no window holds the centre but the process has exactly one on layer 0, that one is taken.
  // With two or more the choice would be a guess, so the call fails.
  if (best == 0 && count == 1) best = only;
  if (best == 0) return axError(AXError::NoValue, "no window of process " + std::to_string(t->pid) + " holds it");
  return best;
}

Expected<Subscription> AtspiAccessibility::observe(const AXElement& element, const std::string& notification,
                                                   Observer fn) {
  auto* ref = dynamic_cast<const AtspiElementRef*>(element.ref());
  if (!ref) return axError(AXError::IllegalArgument, "not an element of the accessibility bus");
  static const std::string kKnown[] = {ax::FocusedUIElementChangedNotification, ax::FocusedWindowChangedNotification,
                                       ax::MovedNotification, ax::ResizedNotification,
                                       ax::WindowMinimizedNotification, ax::WindowUnminimizedNotification};
  if (std::find(std::begin(kKnown), std::end(kKnown), notification) == std::end(kKnown))
    return axError(AXError::NotificationUnsupported, notification + " is not sent over the accessibility bus");
  // The application's root is passed on as an empty path, any other element with its own.
  const std::string path = ref->object().path == atspi::kRootPath ? std::string() : ref->object().path;
  // Shared so that the cancelling closure returned below can own it, and the registration lasts as
  // long as that closure.
  auto events = std::make_shared<Subscription>(
      events_.observe(ref->pid(), path, notification,
                      [fn = std::move(fn)](pid_t pid, const ObjectRef& object, const std::string& name) {
                        fn(AXElement(std::make_shared<AtspiElementRef>(pid, object)), name);
                      }));
  // Only moves and resizes need the window watch as well; for the others the event registration is
  // enough.
  if (notification != ax::MovedNotification && notification != ax::ResizedNotification) {
    return Subscription([events] { events->cancel(); });
  }
  auto watch = std::make_shared<Subscription>(windowWatch_.watch(ref->pid()));
  return Subscription([events, watch] {
    // The source of the notifications stops before the registration that receives them.
    watch->cancel();
    events->cancel();
  });
}

}  // namespace gp
