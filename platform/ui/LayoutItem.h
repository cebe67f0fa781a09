#pragma once
// Anything with a frame the constraint system can place: a view or a layout
// guide. Its anchors name its edges, centres, size and baselines; a
// constraint between two anchors relates those of its two items.
#include <vector>

#include "platform/ui/LayoutAnchor.h"

namespace gp {

class View;
class LayoutConstraint;

class LayoutItem {
 public:
  LayoutItem() = default;
  LayoutItem(const LayoutItem&) = delete;
  LayoutItem& operator=(const LayoutItem&) = delete;
  virtual ~LayoutItem();

  // The view in whose coordinates this item's frame lies: a view's
  // superview, a guide's owning view (none for a view without superview).
  virtual View* parentView() const = 0;
  // The view that stands for this item when constraints are installed: the
  // view itself, or a guide's owning view.
  virtual View* itemView() = 0;

  XAxisAnchor leadingAnchor() { return {this, LayoutAttribute::Leading}; }
  XAxisAnchor trailingAnchor() { return {this, LayoutAttribute::Trailing}; }
  XAxisAnchor leftAnchor() { return {this, LayoutAttribute::Left}; }
  XAxisAnchor rightAnchor() { return {this, LayoutAttribute::Right}; }
  XAxisAnchor centerXAnchor() { return {this, LayoutAttribute::CenterX}; }
  YAxisAnchor topAnchor() { return {this, LayoutAttribute::Top}; }
  YAxisAnchor bottomAnchor() { return {this, LayoutAttribute::Bottom}; }
  YAxisAnchor centerYAnchor() { return {this, LayoutAttribute::CenterY}; }
  YAxisAnchor firstBaselineAnchor() { return {this, LayoutAttribute::FirstBaseline}; }
  DimensionAnchor widthAnchor() { return {this, LayoutAttribute::Width}; }
  DimensionAnchor heightAnchor() { return {this, LayoutAttribute::Height}; }

  // Constraints that name this item, active or not.
  const std::vector<LayoutConstraint*>& referencingConstraints() const { return referencing_; }

 private:
  friend class LayoutConstraint;
  std::vector<LayoutConstraint*> referencing_;
};

}  // namespace gp
