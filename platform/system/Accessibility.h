#pragma once
// The accessibility interface to other applications: their elements, the
// attributes to read and write, the actions to perform, the window number of a
// window element, and observers of their notifications. Every call into
// another process may fail (no permission, the application busy beyond the
// messaging time-out, an element gone), so every call returns a value that
// says so; the error's code is an AXError. Safe to call from any thread; a
// call blocks for at most the element's messaging time-out. Observers are
// called on the main loop.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/system/AXElement.h"
#include "platform/system/AXValue.h"
#include "platform/system/Subscription.h"

namespace gp {

enum class AXError : int {
  Failure = 1,      // anything not below
  IllegalArgument,  // a null or foreign element, a value of the wrong kind
  InvalidElement,   // the element is gone
  AttributeUnsupported,
  ActionUnsupported,
  NotificationUnsupported,
  NoValue,  // the attribute exists but has no value now
  NotSettable,
  CannotComplete,  // the application did not answer within the time-out
  APIDisabled,     // this process is not trusted for accessibility
  TypeMismatch,    // a typed read found a value of another kind
};

Error axError(AXError code, std::string message);
// The AXError of a failure from this interface (Failure for any other error).
AXError axErrorOf(const Error& error);

class Accessibility {
 public:
  using Observer = std::function<void(const AXElement& element, const std::string& notification)>;

  virtual ~Accessibility() = default;

  // Whether this process may use the interface. With `prompt`, an untrusted
  // process also asks the user to grant it (the answer comes later).
  virtual bool isTrusted(bool prompt) = 0;
  // Whether start-up should ask for trust while it is missing. A desktop
  // where the app only loses precision without it (rings go around windows
  // instead of panes) leaves its switch to the user, and the answer may
  // come only after start-up.
  virtual bool asksAtLaunch() const { return true; }
  // Whether windows' moves and resizes are announced by the applications
  // themselves. Where they are not, observing them costs a watch of the
  // window list, and a client that sees the moves some other way does better
  // without.
  virtual bool announcesWindowMoves() const { return true; }

  // The element of a running application; calls on it fail when no
  // application has that pid.
  virtual AXElement applicationElement(pid_t pid) const = 0;

  virtual Expected<AXValue> attribute(const AXElement& element, const std::string& name) const = 0;
  virtual Expected<std::vector<std::string>> attributeNames(const AXElement& element) const = 0;
  virtual Expected<bool> isAttributeSettable(const AXElement& element,
                                             const std::string& name) const = 0;
  virtual Expected<void> setAttribute(const AXElement& element, const std::string& name,
                                      const AXValue& value) = 0;

  virtual Expected<std::vector<std::string>> actionNames(const AXElement& element) const = 0;
  virtual Expected<void> performAction(const AXElement& element, const std::string& action) = 0;

  // The window server's number of a window element.
  virtual Expected<std::uint32_t> windowNumber(const AXElement& element) const = 0;

  // How long calls about this element (or, for an application element, about
  // any element of it without a time-out of its own) wait for an answer.
  virtual Expected<void> setMessagingTimeout(const AXElement& element, double seconds) = 0;

  // Calls `fn` on the main loop whenever `notification` is posted for
  // `element`; on an application element, for any element of that application.
  virtual Expected<Subscription> observe(const AXElement& element, const std::string& notification,
                                         Observer fn) = 0;

  // Typed reads: a value of another kind fails with TypeMismatch.
  Expected<std::string> stringAttribute(const AXElement& element, const std::string& name) const;
  // A flag, or a number read as a flag (0 is false), as applications answer either.
  Expected<bool> boolAttribute(const AXElement& element, const std::string& name) const;
  Expected<ScreenPoint> pointAttribute(const AXElement& element, const std::string& name) const;
  Expected<ScreenSize> sizeAttribute(const AXElement& element, const std::string& name) const;
  Expected<ScreenRect> rectAttribute(const AXElement& element, const std::string& name) const;
  Expected<AXElement> elementAttribute(const AXElement& element, const std::string& name) const;
  Expected<std::vector<AXElement>> elementsAttribute(const AXElement& element,
                                                     const std::string& name) const;
  Expected<std::vector<std::string>> stringsAttribute(const AXElement& element,
                                                      const std::string& name) const;
  // The rectangle of AXPosition and AXSize, both required. An interface that
  // reads both at once answers in one call.
  virtual Expected<ScreenRect> frame(const AXElement& element) const;
};

}  // namespace gp
