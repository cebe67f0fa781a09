#pragma once
// The layers under the popover's and the main window's content: the opaque
// base pane, the theme's surface over it (frosted HUD material or clay) and
// a flipped column inside the surface that stacks the content from the top
// (the surface keeps its own orientation). Made into a view that fills them
// to its bounds with fill(). Main thread only.
#include <memory>

#include "app/settings/AppSettings.h"
#include "platform/ui/View.h"

namespace gp {

class SurfaceColumn {
 public:
  // Adds the base pane and the surface to `owner`, with corners of `radius`.
  SurfaceColumn(View& owner, const AppSettings& settings, double radius);

  View& column() const { return *column_; }
  // All three over `bounds` (the owner's).
  void fill(const Rect& bounds);

 private:
  std::shared_ptr<View> background_, surface_, column_;
};

}  // namespace gp
