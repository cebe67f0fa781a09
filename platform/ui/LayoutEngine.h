#pragma once
// Turns the active constraints of one view tree into a ConstraintSolver and
// reads frames back. Each item (view or guide) has four variables: its left
// and top edges measured from its parent view's left and top edges (y
// growing downwards whatever the flipping), its width and its height. An
// anchor is expressed in the space of the view a constraint is installed
// on by summing the offsets of the items in between.
//
// Besides the app's constraints the engine adds its own: the intrinsic
// size of each view with hugging and compression resistance; frame pins
// for views placed by frames that the constraints need to know about; and
// the root's size (required when placed by its frame, kept at stay-put
// priority otherwise). The engine is kept up to date change by change.
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ConstraintSolver.h"
#include "platform/ui/LayoutAnchor.h"

namespace gp {

class View;
class LayoutItem;
class LayoutConstraint;

class LayoutEngine {
 public:
  enum class Mode {
    Layout,   // the tree as it is laid out
    Fitting,  // the root's size pulled towards zero, for fittingSize()
  };

  explicit LayoutEngine(View& root, Mode mode = Mode::Layout);
  LayoutEngine(const LayoutEngine&) = delete;
  LayoutEngine& operator=(const LayoutEngine&) = delete;

  View& root() const { return root_; }

  void addConstraint(const LayoutConstraint& c);
  void removeConstraint(const LayoutConstraint& c);
  void constantChanged(const LayoutConstraint& c);
  // A subtree joined the root's tree, or is about to leave it (its
  // constraints are removed first by the caller).
  void addSubtree(View& v);
  void removeSubtree(View& v);
  // The view's frame changed by code: its pins and its children's follow.
  void frameChanged(View& v);
  void intrinsicSizeChanged(View& v);
  // Placement mode, hugging or compression changed: rebuild its own rows.
  void itemSettingsChanged(View& v);

  bool contains(const LayoutItem& item) const { return items_.count(&item) != 0; }
  // The solved frame in the parent view's coordinates (the root: its size).
  std::optional<Rect> frameFor(const LayoutItem& item) const;
  Size solvedSize(const LayoutItem& item) const;
  bool isRefused(const LayoutConstraint& c) const;
  std::vector<const LayoutConstraint*> refused() const;
  size_t solverConstraintCount() const { return solver_.constraintCount(); }
  // Removed rows and dropped items leave variables and ids behind in the
  // solver; after enough churn the owner builds a fresh engine.
  bool isWasteful() const { return removed_ > 1024 && removed_ > 2 * solver_.constraintCount(); }

 private:
  struct Item {
    SolverVariable left, top, width, height;
    bool sizePinned = false;  // width and height follow the frame exactly
    std::vector<SolverConstraintId> pins;  // left, top, width, height; or root size
    SolverConstraintId intrinsic[4] = {0, 0, 0, 0};  // hug w, resist w, hug h, resist h
    Size intrinsicSize{-1, -1};
    bool topUsesParentVar = false;
  };

  Item& ensureItem(LayoutItem& item);
  void addOwnRows(LayoutItem& item, Item& rec);
  void removeOwnRows(Item& rec);
  void addIntrinsic(View& v, Item& rec);
  void removeIntrinsic(Item& rec, int axis);
  void addPins(View& v, Item& rec);
  void updatePins(View& v, Item& rec);
  void movePin(SolverConstraintId pin, double constant);
  double pinnedTopConstant(View& v, Item& rec) const;
  SolverExpression anchorExpression(LayoutItem& item, LayoutAttribute a, View& space);
  SolverConstraintId addRow(const SolverExpression& e, SolverRelation r, double priority);
  void dropItems(View& v);

  View& root_;
  Mode mode_;
  ConstraintSolver solver_;
  std::unordered_map<const LayoutItem*, Item> items_;
  std::unordered_map<const LayoutConstraint*, SolverConstraintId> constraints_;
  std::unordered_map<const LayoutConstraint*, bool> refused_;
  size_t removed_ = 0;
};

}  // namespace gp
