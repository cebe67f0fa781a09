/*
 * Stacks two sibling panes in the owner, nests the content column in the upper one and sizes all
 * three together.
 */
#include "app/shell/SurfaceColumn.h"

#include "app/widgets/Surfaces.h"

namespace gp {

SurfaceColumn::SurfaceColumn(View& owner, const AppSettings& settings, double radius)
    : background_(std::make_shared<OpaquePane>(settings, radius)),
      surface_(surfacePane(settings, VisualEffectMaterial::HUDWindow, radius)), column_(std::make_shared<View>()) {
  background_->layer()->name = "background";
  surface_->layer()->name = "surface";
  column_->setFlipped(true);
  column_->layer()->name = "column";
  // Added before the surface, so that it lies beneath it.
  owner.addSubview(background_);
  owner.addSubview(surface_);
  surface_->addSubview(column_);
}

void SurfaceColumn::fill(const Rect& bounds) {
  // Only the size of `bounds` counts; its origin is dropped.
  const Rect all = Rect::ofSize(bounds.size);
  background_->setFrame(all);
  surface_->setFrame(all);
  column_->setFrame(all);
}

}  // namespace gp
