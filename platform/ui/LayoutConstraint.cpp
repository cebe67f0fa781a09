/*
 * Builds constraints from anchors, lists them on the items they name, and moves them in and out of
 * a view tree. The dimension anchors' methods go through relate into make, which returns an
 * inactive constraint; setActive then picks a view to install it on, hands it to that view's
 * engine if there is one, and asks the root view for layout. Items are held by raw pointer, so a
 * dying constraint erases itself from its items' lists, and a dying item nulls the pointers in its
 * constraints.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>

#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/LayoutItem.h"
#include "platform/ui/View.h"

namespace gp {

ConstraintPtr LayoutConstraint::make(const LayoutAnchor& first, LayoutRelation relation, LayoutItem* secondItem,
                                     LayoutAttribute secondAttribute, double multiplier, double constant) {
  ConstraintPtr c(new LayoutConstraint());
  c->first_ = first.item();
  c->firstAttr_ = first.attribute();
  c->second_ = secondItem;
  // Without a second item the attribute copies the first and the multiplier becomes 0, so `width =
  // 120` is stored as constant 120 with no second term.
  c->secondAttr_ = secondItem ? secondAttribute : first.attribute();
  c->relation_ = relation;
  c->multiplier_ = secondItem ? multiplier : 0;
  c->constant_ = constant;
  if (c->first_) c->first_->referencing_.push_back(c.get());
  // Both anchors may belong to one item, as when a width is tied to its own height; the constraint
  // is then listed once.
  if (c->second_ && c->second_ != c->first_) c->second_->referencing_.push_back(c.get());
  return c;
}

LayoutConstraint::~LayoutConstraint() {
  if (first_) std::erase(first_->referencing_, this);
  if (second_) std::erase(second_->referencing_, this);
}

void LayoutConstraint::itemDestroyed(const LayoutItem* item) {
  if (first_ == item) first_ = nullptr;
  if (second_ == item) second_ = nullptr;
}

LayoutItem::~LayoutItem() {
  auto referencing = referencing_;
  // A constraint can outlive its items. Nulling the pointer keeps its destructor from reaching
  // into this item's list later.
  for (LayoutConstraint* c : referencing) c->itemDestroyed(this);
}

LayoutGuide::~LayoutGuide() = default;

void LayoutConstraint::setConstant(double constant) {
  if (constant == constant_) return;
  constant_ = constant;
  if (!installedOn_) return;
  if (LayoutEngine* e = installedOn_->engine()) e->constantChanged(*this);
  installedOn_->rootView()->setNeedsLayout(true);
}

void LayoutConstraint::setPriority(double priority) {
  priority = std::clamp(priority, 1.0, 1000.0);
  if (priority == priority_) return;
  LayoutEngine* e = installedOn_ ? installedOn_->engine() : nullptr;
  // The engine turns priority into solver strength when it adds a row, so the row comes out before
  // the change and goes back in after it.
  if (e) e->removeConstraint(*this);
  priority_ = priority;
  if (e) e->addConstraint(*this);
  if (installedOn_) installedOn_->rootView()->setNeedsLayout(true);
}

ConstraintPtr LayoutConstraint::withPriority(double priority) {
  setPriority(priority);
  return shared_from_this();
}

bool LayoutConstraint::setActive(bool active) {
  if (active == isActive()) return true;
  ConstraintPtr self = shared_from_this();  // the installing view may hold the only reference
  if (!active) {
    View* on = installedOn_;
    if (LayoutEngine* e = on->engine()) e->removeConstraint(*this);
    installedOn_ = nullptr;
    std::erase(on->installed_, self);
    on->rootView()->setNeedsLayout(true);
    return true;
  }
  if (!first_) return false;
  View* on = first_->itemView();
  if (!on) return false;
  // One item: install on its own view. Two items: install on an ancestor their views share.
  if (second_) {
    View* other = second_->itemView();
    on = other ? on->ancestorSharedWith(*other) : nullptr;
    if (!on) return false;  // not in one tree
  }
  // Must be set before the engine is told, because addConstraint ignores a constraint with no
  // installing view and writes its anchors in that view's space.
  installedOn_ = on;
  on->installed_.push_back(self);
  if (LayoutEngine* e = on->engine()) e->addConstraint(*this);
  on->rootView()->setNeedsLayout(true);
  return true;
}

void LayoutConstraint::activate(const std::vector<ConstraintPtr>& constraints) {
  // Null entries are skipped, and one constraint that can't be installed doesn't stop the rest.
  for (const auto& c : constraints)
    if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<ConstraintPtr>& constraints) {
  for (const auto& c : constraints)
    if (c) c->setActive(false);
}

// ---- Anchors ------------------------------------------------------------------

ConstraintPtr LayoutAnchor::relate(LayoutRelation r, const LayoutAnchor* other, double multiplier,
                                   double constant) const {
  return LayoutConstraint::make(*this, r, other ? other->item() : nullptr,
                                other ? other->attribute() : attribute_, multiplier, constant);
}

ConstraintPtr DimensionAnchor::equalTo(double constant) const {
  return relate(LayoutRelation::Equal, nullptr, 0, constant);
}
ConstraintPtr DimensionAnchor::greaterThanOrEqualTo(double constant) const {
  return relate(LayoutRelation::GreaterOrEqual, nullptr, 0, constant);
}
ConstraintPtr DimensionAnchor::lessThanOrEqualTo(double constant) const {
  return relate(LayoutRelation::LessOrEqual, nullptr, 0, constant);
}
ConstraintPtr DimensionAnchor::equalTo(const DimensionAnchor& other, double multiplier, double constant) const {
  return relate(LayoutRelation::Equal, &other, multiplier, constant);
}
ConstraintPtr DimensionAnchor::greaterThanOrEqualTo(const DimensionAnchor& other, double multiplier,
                                                    double constant) const {
  return relate(LayoutRelation::GreaterOrEqual, &other, multiplier, constant);
}
ConstraintPtr DimensionAnchor::lessThanOrEqualTo(const DimensionAnchor& other, double multiplier,
                                                 double constant) const {
  return relate(LayoutRelation::LessOrEqual, &other, multiplier, constant);
}

}  // namespace gp
