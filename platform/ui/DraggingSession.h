#pragma once
// A drag under way: the dragged items with their pasteboard data, the
// source, the picture of the first item under the pointer, and the
// destination view under the pointer with the operation it proposes. The
// presenter moves it with the pointer and drops it on release; the
// application holds it meanwhile. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/DragOperation.h"
#include "platform/ui/Event.h"
#include "platform/ui/PasteboardItem.h"

namespace gp {

class Application;
class DraggingDestination;
class DraggingSource;
class View;
class Window;

struct DraggingItem {
  PasteboardItem item;
  Rect draggingFrame;  // in the source view's coordinates
  std::shared_ptr<const Image> contents;
};

class DraggingSession {
 public:
  // Starts a drag from `view` (which must be in one of our windows) at the
  // press `e`; the application holds the session. None without a window or items.
  static DraggingSession* begin(View& view, std::vector<DraggingItem> items, const Event& e, DraggingSource* source);

  DraggingSession(Application& app, std::vector<DraggingItem> items, DraggingSource* source,
                  std::weak_ptr<View> sourceView, Point startScreen);
  ~DraggingSession();

  const std::vector<DraggingItem>& items() const { return items_; }
  // None once the source view is gone: a source lives as long as its view.
  DraggingSource* source() const;
  View* sourceView() const;
  int sequenceNumber() const { return sequence_; }
  bool animatesToStartingPositionsOnCancelOrFail = false;

  Point location() const { return location_; }  // screen coordinates
  // Where the first item's image stands now, in screen coordinates: its
  // dragging frame moved with the pointer, so it keeps the offset from the
  // point where it was grabbed (centred on the pointer when the frame is
  // not on screen). The application shows it there (DragImageWindow).
  Rect imageFrame() const { return startImage_.offsetBy(location_.x - start_.x, location_.y - start_.y); }
  // What the destination under the pointer proposed (masked by the source).
  DragOperation currentOperation() const { return operation_; }

  // The pointer moved to a screen point.
  void moveTo(Point screen, Modifiers modifiers = 0);
  // The button went up at a screen point: the destination takes the drop or
  // not, the source hears the outcome. Returns the operation done.
  DragOperation drop(Point screen);
  // Ends without a drop (Escape).
  void cancel();

 private:
  friend class DraggingInfo;
  void leaveDestination();
  void end(Point screen, DragOperation op);

  Application& app_;
  std::vector<DraggingItem> items_;
  DraggingSource* source_;
  std::weak_ptr<View> sourceView_;
  int sequence_;
  Point start_;
  Point location_;
  Rect startImage_;
  std::weak_ptr<View> destination_;
  DraggingDestination* destinationHandler_ = nullptr;
  DragOperation operation_ = dragop::kNone;
  bool ended_ = false;
};

// What a destination sees of a drag.
class DraggingInfo {
 public:
  DraggingInfo(DraggingSession& session, Window* window) : session_(session), window_(window) {}

  DraggingSession& session() const { return session_; }
  // The pointer in the destination window's coordinates.
  Point draggingLocation() const;
  // The first item's data of a type.
  std::optional<std::string> string(std::string_view type) const;
  const std::vector<DraggingItem>& items() const { return session_.items(); }
  DragOperation draggingSourceOperationMask() const;

 private:
  DraggingSession& session_;
  Window* window_;
};

}  // namespace gp
