#pragma once
// What the app core asks of the focus ring, the overlay drawn around a
// session's terminal. Main thread only, except that prewarm() hands its work
// to the ring's own serial queue (kRingQueueLabel), where every task checks
// that it runs there (GP_CHECK_QUEUE).
//
// As a publish observer, published(rows) first keeps the always-on rings in
// step with the rows (with highlights and the always-on ring enabled, a ring
// around the terminal of every editor-hosted row, none around rows now gone),
// then keeps a caption that shows for good in step with its shell's row, or
// dismisses it when no row has that shell any more.
#include "app/core/PublishObserver.h"

namespace gp {

inline constexpr const char* kRingQueueLabel = "glimmerpod.focusring";

class FocusRingService : public PublishObserver {
 public:
  // Start-up: readies the running editors' accessibility; returns at once.
  virtual void prewarm() = 0;
};

}  // namespace gp
