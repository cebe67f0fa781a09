#pragma once
// A region of a view that reports the pointer entering, leaving and moving
// inside it. The region is fixed in the view's coordinates, or follows the
// view's visible rectangle. Whether it reports depends on when it is
// active: always, only while the host is the key window, or only while the
// application is active. Events go to the owner (the view that added the
// area unless another owner is given).
#include <any>
#include <cstdint>
#include <memory>

#include "platform/graphics/Geometry.h"

namespace gp {

class View;

using TrackingOptions = uint32_t;
namespace tracking {
inline constexpr TrackingOptions kMouseEnteredAndExited = 1;
inline constexpr TrackingOptions kMouseMoved = 2;
inline constexpr TrackingOptions kActiveAlways = 4;
inline constexpr TrackingOptions kActiveInKeyWindow = 8;
inline constexpr TrackingOptions kActiveInActiveApp = 16;
inline constexpr TrackingOptions kInVisibleRect = 32;   // the rect follows the visible rectangle
inline constexpr TrackingOptions kAssumeInside = 64;    // the first exit counts even without an entry
inline constexpr TrackingOptions kEnabledDuringMouseDrag = 128;
}  // namespace tracking

class TrackingArea {
 public:
  TrackingArea(Rect rect, TrackingOptions options, std::weak_ptr<View> owner = {}, std::any userInfo = {})
      : rect_(rect), options_(options), owner_(std::move(owner)), userInfo_(std::move(userInfo)) {}

  Rect rect() const { return rect_; }
  TrackingOptions options() const { return options_; }
  bool has(TrackingOptions o) const { return (options_ & o) != 0; }
  const std::any& userInfo() const { return userInfo_; }
  // The owner given at creation, else the view the area was added to.
  std::shared_ptr<View> owner() const;
  View* view() const { return view_; }
  // Whether the pointer was inside at the last check.
  bool isInside() const { return inside_; }

 private:
  friend class View;
  friend class ViewHost;
  Rect rect_;
  TrackingOptions options_;
  std::weak_ptr<View> owner_;
  std::any userInfo_;
  View* view_ = nullptr;
  bool inside_ = false;
};

}  // namespace gp
