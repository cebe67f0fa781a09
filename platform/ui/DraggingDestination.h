#pragma once
// A view that takes drops: it names the pasteboard types it accepts and
// answers as a drag passes over it. Views adopt it beside View.
#include <string>
#include <vector>

#include "platform/ui/DragOperation.h"

namespace gp {

class DraggingInfo;

class DraggingDestination {
 public:
  virtual ~DraggingDestination() = default;

  const std::vector<std::string>& registeredDraggedTypes() const { return draggedTypes_; }
  void registerForDraggedTypes(std::vector<std::string> types) { draggedTypes_ = std::move(types); }

  virtual DragOperation draggingEntered(DraggingInfo&) { return dragop::kNone; }
  // Every movement inside; the default answers as on entering.
  virtual DragOperation draggingUpdated(DraggingInfo& info) { return draggingEntered(info); }
  virtual void draggingExited(DraggingInfo&) {}
  // The drop; true when the data was taken.
  virtual bool performDragOperation(DraggingInfo&) { return false; }
  virtual void concludeDragOperation(DraggingInfo&) {}

 private:
  std::vector<std::string> draggedTypes_;
};

}  // namespace gp
