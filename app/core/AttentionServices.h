#pragma once
// What the app core asks of attention and jumping: the reactions to status
// changes and to the focused terminal, the automatic jumps and the hot-key
// jump. The acknowledgements and "checking" marks are the core's row
// transforms (Acknowledgements, CheckingMarks); the attention floor changes
// them through its AttentionLinks. Main thread only.
//
// As a publish observer, published(rows) runs in this order: the status
// transitions (toasts, ring flashes, the automatic jump), the home
// application, the idle auto-jump, the automatic return, the reaction to a
// newly focused terminal (dismissFocusedToast), and last the pruning of the
// "checking" marks (only while there are any). The lists render after it, so
// a mark entered here shows in the same publish.
#include <string>

#include "app/core/PublishObserver.h"

namespace gp {

class AttentionServices : public PublishObserver {
 public:
  // Start-up, before the accessibility alert: the active-terminal token at
  // launch, so a terminal focused before launch does not count as a change
  // at the next publish.
  virtual void noteLaunchFocusToken(const std::string& token) = 0;
  // Start-up, once the timers run: the token the 0.3 s check compares with.
  virtual void noteLaunchFlashToken(const std::string& token) = 0;
  // Remembers the front application as the place to return to (start-up,
  // and whenever an application is activated).
  virtual void trackHome() = 0;
  // The 0.3 s timer: reacts at once to a newly focused terminal.
  virtual void checkFocusFlash() = 0;
  // The `nextAttention` hot key.
  virtual void jumpToNextAttention() = 0;
};

}  // namespace gp
