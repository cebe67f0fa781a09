#pragma once
// What the app core asks of the focus ring, the overlay drawn around a
// session's terminal. Main thread only, except that prewarm() hands its work
// to the ring's own queue.
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class FocusRingService {
 public:
  virtual ~FocusRingService() = default;

  // Start-up: readies the running editors' accessibility; returns at once.
  virtual void prewarm() = 0;
  // With highlights and the always-on ring enabled, keeps a ring around the
  // terminal of every editor-hosted row and removes those of rows now gone.
  virtual void updateAlwaysOn(const std::vector<SessionRow>& rows) = 0;
  // Keeps a caption that shows for good in step with its shell's row, or
  // dismisses it when no row has that shell any more.
  virtual void refreshLiveCaption(const std::vector<SessionRow>& rows) = 0;
};

}  // namespace gp
