#pragma once
// One toast on screen: its window, its key (the session's id), its content
// and where it is in its life. A waiting ("needs") toast is sticky: it stays
// until the session moves on and has a close button. Main thread only.
#include <memory>
#include <string>

#include "app/attention/ToastCard.h"
#include "platform/ui/Panel.h"

namespace gp {

struct Toast {
  std::shared_ptr<Panel> panel;
  std::string path;
  std::shared_ptr<ToastCard> card;
  bool sticky = false;
  bool resolving = false;  // shows "done" and is about to leave
  bool checking = false;   // shows "checking"
};

}  // namespace gp
