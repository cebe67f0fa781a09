#pragma once
// Raising a window through its cached accessibility element: the element
// becomes its application's main window, is raised, and its application is
// made frontmost. Every result is ignored. The calls may wait up to their
// time-out each, so the raise is queued on the jump queue, never run on the
// main thread.
#include <sys/types.h>

#include <cstdint>

#include "platform/system/AXElement.h"

namespace gp {

class Accessibility;
class SerialQueue;

inline constexpr double kRaiseMessagingTimeout = 0.5;

// The raise itself; runs on the calling thread.
void raiseCachedWindow(Accessibility& accessibility, const AXElement& window, pid_t pid);

// Queues the raise on `jumpQueue`. The accessibility service must outlive
// the queue's work.
void queueCachedWindowRaise(SerialQueue& jumpQueue, Accessibility& accessibility, AXElement window,
                            pid_t pid);

// Queues the raise behind a check, on the jump queue, that the element still
// is window `wid`: for an element the main thread could not ask.
void queueCheckedWindowRaise(SerialQueue& jumpQueue, Accessibility& accessibility, AXElement window,
                             pid_t pid, std::uint32_t wid);

}  // namespace gp
