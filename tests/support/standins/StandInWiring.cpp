#include "tests/support/standins/StandInWiring.h"

#include "platform/foundation/TaskQueue.h"
#include "tests/support/standins/HeadlessAttention.h"
#include "tests/support/standins/HeadlessFocusRing.h"
#include "tests/support/standins/HeadlessShell.h"

namespace gp {

void wireStandIns(AppController::Wiring& wiring, const AppSettings& settings, QueueFactory& queues) {
  if (!wiring.shell) {
    wiring.shell = [](const ShellLinks& links) {
      // The callback keeps a reference to the requests object, which must therefore outlive the
      // shell.
      return std::make_unique<HeadlessShell>(links.sessions, [&requests = links.requests] {
        requests.windowWillShow();
      });
    };
  }
  if (!wiring.focusRing) {
    wiring.focusRing = [&settings, &queues](const FocusRingLinks&) {
      return std::make_unique<HeadlessFocusRing>(settings, queues.makeSerial(kRingQueueLabel));
    };
  }
  if (!wiring.attention) {
    wiring.attention = [](const AttentionLinks&) { return std::make_unique<HeadlessAttention>(); };
  }
}

}  // namespace gp
