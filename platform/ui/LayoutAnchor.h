#pragma once
// Anchors: one edge, centre, dimension or baseline of a layout item, typed
// by axis so that a horizontal position is never related to a vertical one
// and a position never to a size. Each relation makes an inactive
// constraint; activate it to make it count.
#include <cstdint>
#include <memory>

namespace gp {

class LayoutItem;
class LayoutConstraint;

enum class LayoutAttribute : uint8_t {
  Left,
  Right,
  Top,
  Bottom,
  Leading,  // left to right only: the same as Left
  Trailing,
  Width,
  Height,
  CenterX,
  CenterY,
  FirstBaseline,
  LastBaseline,
};

enum class LayoutRelation { LessOrEqual, Equal, GreaterOrEqual };

using ConstraintPtr = std::shared_ptr<LayoutConstraint>;

class LayoutAnchor {
 public:
  LayoutAnchor(LayoutItem* item, LayoutAttribute attribute) : item_(item), attribute_(attribute) {}
  LayoutItem* item() const { return item_; }
  LayoutAttribute attribute() const { return attribute_; }

 protected:
  ConstraintPtr relate(LayoutRelation r, const LayoutAnchor* other, double multiplier, double constant) const;

 private:
  LayoutItem* item_;
  LayoutAttribute attribute_;
};

// A position along one axis; `constant` is added to the other anchor, so a
// positive constant moves right on the horizontal axis and down on the
// vertical one.
template <typename Self>
class PositionAnchor : public LayoutAnchor {
 public:
  using LayoutAnchor::LayoutAnchor;
  ConstraintPtr equalTo(const Self& other, double constant = 0) const {
    return relate(LayoutRelation::Equal, &other, 1, constant);
  }
  ConstraintPtr greaterThanOrEqualTo(const Self& other, double constant = 0) const {
    return relate(LayoutRelation::GreaterOrEqual, &other, 1, constant);
  }
  ConstraintPtr lessThanOrEqualTo(const Self& other, double constant = 0) const {
    return relate(LayoutRelation::LessOrEqual, &other, 1, constant);
  }
};

class XAxisAnchor : public PositionAnchor<XAxisAnchor> {
 public:
  using PositionAnchor::PositionAnchor;
};

class YAxisAnchor : public PositionAnchor<YAxisAnchor> {
 public:
  using PositionAnchor::PositionAnchor;
};

class DimensionAnchor : public LayoutAnchor {
 public:
  using LayoutAnchor::LayoutAnchor;
  ConstraintPtr equalTo(double constant) const;
  ConstraintPtr greaterThanOrEqualTo(double constant) const;
  ConstraintPtr lessThanOrEqualTo(double constant) const;
  ConstraintPtr equalTo(const DimensionAnchor& other, double multiplier = 1, double constant = 0) const;
  ConstraintPtr greaterThanOrEqualTo(const DimensionAnchor& other, double multiplier = 1,
                                     double constant = 0) const;
  ConstraintPtr lessThanOrEqualTo(const DimensionAnchor& other, double multiplier = 1,
                                  double constant = 0) const;
};

}  // namespace gp
