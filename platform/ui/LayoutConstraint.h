#pragma once
// One linear relation between two anchors:
//   first  relation  multiplier · second + constant
// (or `first relation constant` for a dimension alone), with a priority.
// Active constraints live on the nearest view that contains both items and
// are solved together with every other active constraint of the view tree.
// The constant and the priority may change while the constraint is active;
// a constant change re-solves incrementally.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutAnchor.h"

namespace gp {

class View;

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  // Both anchors on the same axis; `second` may have no item for a
  // dimension compared with a constant.
  static ConstraintPtr make(const LayoutAnchor& first, LayoutRelation relation, LayoutItem* secondItem,
                            LayoutAttribute secondAttribute, double multiplier, double constant);
  ~LayoutConstraint();
  LayoutConstraint(const LayoutConstraint&) = delete;
  LayoutConstraint& operator=(const LayoutConstraint&) = delete;

  LayoutItem* firstItem() const { return first_; }
  LayoutAttribute firstAttribute() const { return firstAttr_; }
  LayoutItem* secondItem() const { return second_; }
  LayoutAttribute secondAttribute() const { return secondAttr_; }
  LayoutRelation relation() const { return relation_; }
  double multiplier() const { return multiplier_; }

  double constant() const { return constant_; }
  void setConstant(double constant);
  double priority() const { return priority_; }
  // Clamped to 1…1000.
  void setPriority(double priority);
  // Chainable forms for building constraint lists.
  ConstraintPtr withPriority(double priority);

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  bool isActive() const { return installedOn_ != nullptr; }
  // Activating fails (and leaves the constraint inactive) when its items
  // are not in one view tree.
  bool setActive(bool active);
  View* installedOn() const { return installedOn_; }

  static void activate(const std::vector<ConstraintPtr>& constraints);
  static void deactivate(const std::vector<ConstraintPtr>& constraints);

 private:
  friend class View;
  friend class LayoutItem;
  LayoutConstraint() = default;
  // The view tree is going away: forget the installation without touching it.
  void detachSilently() { installedOn_ = nullptr; }
  void itemDestroyed(const LayoutItem* item);

  LayoutItem* first_ = nullptr;
  LayoutItem* second_ = nullptr;
  LayoutAttribute firstAttr_ = LayoutAttribute::Left;
  LayoutAttribute secondAttr_ = LayoutAttribute::Left;
  LayoutRelation relation_ = LayoutRelation::Equal;
  double multiplier_ = 1;
  double constant_ = 0;
  double priority_ = 1000;
  std::string identifier_;
  View* installedOn_ = nullptr;
};

}  // namespace gp
