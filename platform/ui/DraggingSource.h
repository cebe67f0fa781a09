#pragma once
// The object that started a drag: it says which operations it allows and
// hears how the drag went.
#include "platform/graphics/Geometry.h"
#include "platform/ui/DragOperation.h"

namespace gp {

class DraggingSession;

class DraggingSource {
 public:
  virtual ~DraggingSource() = default;
  virtual DragOperation draggingSourceOperationMask(DraggingSession& session) = 0;
  virtual void draggingSessionWillBegin(DraggingSession&, Point /*screen*/) {}
  virtual void draggingSessionMoved(DraggingSession&, Point /*screen*/) {}
  // Once per drag, dropped or not; kNone when nothing was done.
  virtual void draggingSessionEnded(DraggingSession&, Point /*screen*/, DragOperation /*operation*/) {}
};

}  // namespace gp
