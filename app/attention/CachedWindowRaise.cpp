/*
 * Raises a window through accessibility calls, either directly or as work on the jump queue. The
 * queued forms differ in whether the element's window number is checked first.
 */
#include "app/attention/CachedWindowRaise.h"

#include "platform/foundation/TaskQueue.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"

namespace gp {

void raiseCachedWindow(Accessibility& accessibility, const AXElement& window, pid_t pid) {
  (void)accessibility.setMessagingTimeout(window, kRaiseMessagingTimeout);
  (void)accessibility.setAttribute(window, ax::Main, AXValue(true));
  (void)accessibility.performAction(window, ax::RaiseAction);
  // Raising a window orders it within its application; the application itself must come to the
  // front too.
  const AXElement app = accessibility.applicationElement(pid);
  (void)accessibility.setMessagingTimeout(app, kRaiseMessagingTimeout);
  (void)accessibility.setAttribute(app, ax::Frontmost, AXValue(true));
}

void queueCachedWindowRaise(SerialQueue& jumpQueue, Accessibility& accessibility, AXElement window,
                            pid_t pid) {
  // The element is moved into the task, so it outlives the caller's copy; the service is held by
  // reference only.
  jumpQueue.async([&accessibility, window = std::move(window), pid] {
    raiseCachedWindow(accessibility, window, pid);
  });
}

void queueCheckedWindowRaise(SerialQueue& jumpQueue, Accessibility& accessibility, AXElement window,
                             pid_t pid, std::uint32_t wid) {
  jumpQueue.async([&accessibility, window = std::move(window), pid, wid] {
    // Asked when the task runs, just before the raise. No answer counts as a mismatch, and nothing
    // is raised.
    auto number = accessibility.windowNumber(window);
    if (number && *number == wid) raiseCachedWindow(accessibility, window, pid);
  });
}

}  // namespace gp
