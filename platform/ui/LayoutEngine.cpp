/*
 * Keeps a linear solver in step with a view tree and reads pixel-aligned frames back from it.
 * Records are made on demand: ensureItem gives an item four variables, and addOwnRows ties them to
 * a frame, an intrinsic size or nothing. Rows compare an expression with zero, so known values
 * enter negated. When a constant or content size changes, the existing row is shifted if possible
 * and otherwise rebuilt or dropped. An installed constraint the solver turns down waits in
 * refused_ instead of constraints_. Tops run downwards inside the solver and are flipped back in
 * frameFor when the parent needs it.
 */
#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

namespace gp {

namespace {

// A guide's itemView is its owner, so a non-null result alone doesn't mean the item is a view.
// Comparing addresses as LayoutItem tells the two apart.
View* asView(LayoutItem& item) {
  View* v = item.itemView();
  return v && static_cast<LayoutItem*>(v) == &item ? v : nullptr;
}

bool isHorizontal(LayoutAttribute a) {
  switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Right:
    case LayoutAttribute::Leading:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::CenterX: return true;
    default: return false;
  }
}

bool isBaseline(LayoutAttribute a) {
  return a == LayoutAttribute::FirstBaseline || a == LayoutAttribute::LastBaseline;
}

SolverRelation toSolver(LayoutRelation r) {
  switch (r) {
    case LayoutRelation::LessOrEqual: return SolverRelation::LessOrEqual;
    case LayoutRelation::GreaterOrEqual: return SolverRelation::GreaterOrEqual;
    case LayoutRelation::Equal: return SolverRelation::Equal;
  }
  return SolverRelation::Equal;
}

// Builds `v + constant` to be compared with zero: a width of 120 is passed as -120, giving width -
// 120 = 0.
SolverExpression just(SolverVariable v, double constant) {
  SolverExpression e;
  e.add(v).constant = constant;
  return e;
}

}  // namespace

LayoutEngine::LayoutEngine(View& root, Mode mode) : root_(root), mode_(mode) {
  // addSubtree makes records up front just for views placed by constraints, so a root placed by
  // its frame needs this call to get its size rows.
  ensureItem(root_);
  addSubtree(root_);
}

// Returns 0 when the solver refuses the row. Code that later moves or removes a row by its id
// tests for 0 first.
SolverConstraintId LayoutEngine::addRow(const SolverExpression& e, SolverRelation r, double priority) {
  auto id = solver_.addConstraint(e, r, strength::fromPriority(priority));
  return id.ok() ? *id : 0;  // only required rows can be refused; the frame then stays loose
}

// ---- Items and their own rows ---------------------------------------------------

LayoutEngine::Item& LayoutEngine::ensureItem(LayoutItem& item) {
  auto it = items_.find(&item);
  if (it != items_.end()) return it->second;
  Item& rec = items_[&item];  // element references survive rehashing
  rec.left = solver_.addVariable();
  rec.top = solver_.addVariable();
  rec.width = solver_.addVariable();
  rec.height = solver_.addVariable();
  // The record is already in the map at this point, which matters because addOwnRows can come back
  // into ensureItem for the parent.
  addOwnRows(item, rec);
  return rec;
}

// Gives an item the rows that come from itself and not from the app. The root gets size rows,
// other views placed by frame get four pins, views placed by constraints get intrinsic rows.
// Expects a record without such rows, since pins are appended.
void LayoutEngine::addOwnRows(LayoutItem& item, Item& rec) {
  View* v = asView(item);
  if (!v) return;  // guides are free
  if (v == &root_) {
    if (mode_ == Mode::Fitting) {
      // Both sizes are pulled to 0 at the fitting priority, so stronger rows, such as content that
      // resists compression, decide how far the root can shrink.
      rec.pins.push_back(addRow(just(rec.width, 0), SolverRelation::Equal, priority::kFittingSize));
      rec.pins.push_back(addRow(just(rec.height, 0), SolverRelation::Equal, priority::kFittingSize));
      addIntrinsic(*v, rec);
    } else {
      double p = v->translatesAutoresizingMaskIntoConstraints() ? priority::kRequired : priority::kStayPut;
      // True just for a required pin. At stay-put priority other constraints may resize the root,
      // so its intrinsic size has a say too and children must not treat its height as fixed.
      rec.sizePinned = p >= priority::kRequired;
      rec.pins.push_back(addRow(just(rec.width, -v->frame().size.width), SolverRelation::Equal, p));
      rec.pins.push_back(addRow(just(rec.height, -v->frame().size.height), SolverRelation::Equal, p));
      if (!rec.sizePinned) addIntrinsic(*v, rec);
    }
  } else if (v->translatesAutoresizingMaskIntoConstraints()) {
    addPins(*v, rec);
  } else {
    addIntrinsic(*v, rec);
  }
}

void LayoutEngine::removeOwnRows(Item& rec) {
  // Feeds isWasteful. The 4 is added whatever intrinsic rows exist, so a view with four frame pins
  // counts as 8.
  removed_ += rec.pins.size() + 4;
  for (SolverConstraintId id : rec.pins)
    if (id) solver_.removeConstraint(id);
  rec.pins.clear();
  removeIntrinsic(rec, 0);
  removeIntrinsic(rec, 1);
  rec.sizePinned = false;
  rec.topUsesParentVar = false;
}

void LayoutEngine::addIntrinsic(View& v, Item& rec) {
  Size s = v.intrinsicContentSize();
  rec.intrinsicSize = s;
  for (int axis = 0; axis < 2; ++axis) {
    double m = axis == 0 ? s.width : s.height;
    // A negative measure means no intrinsic size on this axis, so no rows. Otherwise a width of 80
    // yields width <= 80 at the hugging priority and width >= 80 at the compression resistance
    // priority, letting the two directions give way separately.
    if (m < 0) continue;
    SolverVariable dim = axis == 0 ? rec.width : rec.height;
    LayoutAxis a = axis == 0 ? LayoutAxis::Horizontal : LayoutAxis::Vertical;
    rec.intrinsic[2 * axis] = addRow(just(dim, -m), SolverRelation::LessOrEqual, v.contentHuggingPriority(a));
    rec.intrinsic[2 * axis + 1] =
        addRow(just(dim, -m), SolverRelation::GreaterOrEqual, v.contentCompressionResistancePriority(a));
  }
}

void LayoutEngine::removeIntrinsic(Item& rec, int axis) {
  // Axis 0 owns slots 0 and 1, axis 1 owns slots 2 and 3. Slots are zeroed so that a second
  // removal does nothing.
  for (int k = 2 * axis; k < 2 * axis + 2; ++k) {
    if (rec.intrinsic[k]) solver_.removeConstraint(rec.intrinsic[k]);
    rec.intrinsic[k] = 0;
  }
}

void LayoutEngine::addPins(View& v, Item& rec) {
  View* parent = v.superview();
  // A parent sized by constraints must be known before its height is used.
  if (parent && !parent->translatesAutoresizingMaskIntoConstraints()) ensureItem(*parent);
  // Looked up after ensureItem, which may insert into the map and invalidate iterators.
  auto pit = parent ? items_.find(parent) : items_.end();
  // Set before pinnedTopConstant runs, which reads it to choose between the two forms of the top
  // row.
  rec.topUsesParentVar = parent && !parent->isFlipped() && pit != items_.end() && !pit->second.sizePinned;
  Rect f = v.frame();
  rec.sizePinned = true;
  rec.pins.push_back(addRow(just(rec.left, -f.origin.x), SolverRelation::Equal, priority::kRequired));
  SolverExpression top = just(rec.top, 0);
  // The row becomes top - parentHeight + maxY = 0, so the view keeps its distance from the
  // parent's bottom edge while the solver is still choosing the parent's height.
  if (rec.topUsesParentVar) top.add(pit->second.height, -1);
  top.constant = pinnedTopConstant(v, rec);
  rec.pins.push_back(addRow(top, SolverRelation::Equal, priority::kRequired));
  rec.pins.push_back(addRow(just(rec.width, -f.size.width), SolverRelation::Equal, priority::kRequired));
  rec.pins.push_back(addRow(just(rec.height, -f.size.height), SolverRelation::Equal, priority::kRequired));
}

// The top edge of a view placed by its frame, measured down from its
// parent's top: the frame's y in a flipped parent, else the parent's height
// less the frame's top (the height a variable when the parent is sized by
// constraints).
double LayoutEngine::pinnedTopConstant(View& v, Item& rec) const {
  Rect f = v.frame();
  View* parent = v.superview();
  // Example with a frame at y 10, height 40, so maxY 50, in an unflipped parent 200 high: the
  // fixed form returns -(200 - 50) = -150, placing the top at 150. With the height as a variable
  // it returns 50, and the solver works out 200 - 50 itself.
  if (!parent || parent->isFlipped()) return -f.origin.y;
  if (rec.topUsesParentVar) return f.maxY();
  return -(parent->bounds().size.height - f.maxY());
}

void LayoutEngine::movePin(SolverConstraintId pin, double constant) {
  if (!pin) return;
  // The root's pins are not required, so they always move. A view's frame
  // that contradicts a required constraint is refused: the solver stays as
  // it was and the pin keeps its last frame, so the layout remains one the
  // required constraints allow instead of half of each.
  if (!solver_.setConstant(pin, constant).ok()) return;
}

void LayoutEngine::updatePins(View& v, Item& rec) {
  if (&v == &root_) {
    // In fitting mode the size rows aim at zero and don't follow the root's frame, so they are
    // left alone.
    if (mode_ == Mode::Layout && rec.pins.size() == 2) {
      movePin(rec.pins[0], -v.frame().size.width);
      movePin(rec.pins[1], -v.frame().size.height);
    }
    return;
  }
  if (rec.pins.size() != 4) return;
  Rect f = v.frame();
  // Same order as the pins are pushed in addPins: left, top, width, height. The two must change
  // together.
  const double constants[4] = {-f.origin.x, pinnedTopConstant(v, rec), -f.size.width, -f.size.height};
  for (int i = 0; i < 4; ++i) movePin(rec.pins[i], constants[i]);
}

void LayoutEngine::frameChanged(View& v) {
  auto it = items_.find(&v);
  if (it != items_.end()) updatePins(v, it->second);
  for (const auto& sub : v.subviews()) {
    auto s = items_.find(sub.get());
    // An unflipped parent's height is baked into the top constant of its pinned children, so a
    // parent resize moves those pins. Children whose top row uses the height variable follow
    // through the solver and are skipped.
    if (s != items_.end() && sub->translatesAutoresizingMaskIntoConstraints() && !s->second.topUsesParentVar)
      updatePins(*sub, s->second);
  }
}

void LayoutEngine::intrinsicSizeChanged(View& v) {
  auto it = items_.find(&v);
  if (it != items_.end()) {
    Item& rec = it->second;
    // True if intrinsic rows exist now, or if the way the view is placed would give it some. The
    // second part covers a view that had no intrinsic size until this change.
    bool applies = rec.intrinsic[0] || rec.intrinsic[1] || rec.intrinsic[2] || rec.intrinsic[3] ||
                   (&v == &root_ ? (mode_ == Mode::Fitting || !rec.sizePinned)
                                 : !v.translatesAutoresizingMaskIntoConstraints());
    if (applies) {
      Size now = v.intrinsicContentSize();
      for (int axis = 0; axis < 2; ++axis) {
        double before = axis == 0 ? rec.intrinsicSize.width : rec.intrinsicSize.height;
        double after = axis == 0 ? now.width : now.height;
        // Going from 80 to 95 just shifts both constants to -95. That needs a valid size before
        // and after and both rows present; otherwise, if the size differs, the axis is rebuilt,
        // and a new size of -1 leaves it without rows.
        bool moved = before >= 0 && after >= 0 && rec.intrinsic[2 * axis] && rec.intrinsic[2 * axis + 1] &&
                     solver_.setConstant(rec.intrinsic[2 * axis], -after).ok() &&
                     solver_.setConstant(rec.intrinsic[2 * axis + 1], -after).ok();
        if (!moved && before != after) {
          removeIntrinsic(rec, axis);
          if (after >= 0) {
            SolverVariable dim = axis == 0 ? rec.width : rec.height;
            LayoutAxis a = axis == 0 ? LayoutAxis::Horizontal : LayoutAxis::Vertical;
            rec.intrinsic[2 * axis] = addRow(just(dim, -after), SolverRelation::LessOrEqual, v.contentHuggingPriority(a));
            rec.intrinsic[2 * axis + 1] = addRow(just(dim, -after), SolverRelation::GreaterOrEqual,
                                                 v.contentCompressionResistancePriority(a));
          }
        }
      }
      rec.intrinsicSize = now;
    }
  }
  // Baselines move with the content: constraints on them are rebuilt.
  auto referencing = v.referencingConstraints();
  for (const LayoutConstraint* c : referencing) {
    bool onBaseline = (c->firstItem() == &v && isBaseline(c->firstAttribute())) ||
                      (c->secondItem() == &v && isBaseline(c->secondAttribute()));
    // The baseline offset is part of the row's constant, fixed when the row was built. Refused
    // constraints get another try, since the new offset may fit; constraints this engine doesn't
    // know are left out.
    if (onBaseline && c->isActive() && (constraints_.count(c) || refused_.count(c))) {
      removeConstraint(*c);
      addConstraint(*c);
    }
  }
}

void LayoutEngine::itemSettingsChanged(View& v) {
  auto it = items_.find(&v);
  if (it == items_.end()) {
    // A frame-placed view without a record needs none yet; one is made when a constraint first
    // reaches it.
    if (!v.translatesAutoresizingMaskIntoConstraints()) ensureItem(v);
    return;
  }
  // Only the view's own rows are replaced. The record and its variables stay, so rows of app
  // constraints that use them remain valid.
  removeOwnRows(it->second);
  addOwnRows(v, it->second);
  // Children pinned to this view's height depend on how it is sized.
  for (const auto& sub : v.subviews()) {
    auto s = items_.find(sub.get());
    if (s != items_.end() && sub->translatesAutoresizingMaskIntoConstraints()) {
      removeOwnRows(s->second);
      addOwnRows(*sub, s->second);
    }
  }
}

// ---- Constraints -------------------------------------------------------------

SolverExpression LayoutEngine::anchorExpression(LayoutItem& item, LayoutAttribute a, View& space) {
  SolverExpression e;
  View* view = asView(item);
  // The space is its own origin, so its left and top are 0 and add nothing, its right is its width
  // and its bottom is its height. Its left and top variables must stay out, as they are relative
  // to its parent.
  if (view == &space) {
    Item& r = ensureItem(space);
    switch (a) {
      case LayoutAttribute::Left:
      case LayoutAttribute::Leading:
      case LayoutAttribute::Top: break;
      case LayoutAttribute::Right:
      case LayoutAttribute::Trailing:
      case LayoutAttribute::Width: e.add(r.width); break;
      case LayoutAttribute::Bottom:
      case LayoutAttribute::Height: e.add(r.height); break;
      case LayoutAttribute::CenterX: e.add(r.width, 0.5); break;
      case LayoutAttribute::CenterY: e.add(r.height, 0.5); break;
      case LayoutAttribute::FirstBaseline: e.constant = space.firstBaselineOffsetFromTop(); break;
      case LayoutAttribute::LastBaseline:
        e.add(r.height).constant = -space.lastBaselineOffsetFromBottom();
        break;
    }
    return e;
  }
  Item& r = ensureItem(item);
  switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading: e.add(r.left); break;
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing: e.add(r.left).add(r.width); break;
    case LayoutAttribute::CenterX: e.add(r.left).add(r.width, 0.5); break;
    case LayoutAttribute::Top: e.add(r.top); break;
    case LayoutAttribute::Bottom: e.add(r.top).add(r.height); break;
    case LayoutAttribute::CenterY: e.add(r.top).add(r.height, 0.5); break;
    // A size is the same in any space, so width and height return before the position offsets are
    // added.
    case LayoutAttribute::Width: return e.add(r.width);
    case LayoutAttribute::Height: return e.add(r.height);
    case LayoutAttribute::FirstBaseline:
      e.add(r.top).constant = view ? view->firstBaselineOffsetFromTop() : 0;
      break;
    case LayoutAttribute::LastBaseline:
      e.add(r.top).add(r.height).constant = view ? -view->lastBaselineOffsetFromBottom() : 0;
      break;
  }
  // Positions are relative to the parent: add the offsets up to the space.
  bool horizontal = isHorizontal(a);
  // With a label at left 10 inside a box at left 30 in the space, the label's left comes out as 10
  // + 30 = 40. Views passed on the way get records here, and frame-placed ones get their pins with
  // them.
  for (View* p = item.parentView(); p && p != &space; p = p->superview()) {
    Item& pr = ensureItem(*p);
    e.add(horizontal ? pr.left : pr.top);
  }
  return e;
}

void LayoutEngine::addConstraint(const LayoutConstraint& c) {
  if (constraints_.count(&c) || !c.installedOn() || !c.firstItem()) return;
  View& space = *c.installedOn();
  SolverExpression e = anchorExpression(*c.firstItem(), c.firstAttribute(), space);
  // Everything moves to the left side: `width = 2 · height + 10` becomes width - 2 · height - 10,
  // compared with 0.
  if (c.secondItem()) e.add(anchorExpression(*c.secondItem(), c.secondAttribute(), space), -c.multiplier());
  e.constant -= c.constant();
  auto id = solver_.addConstraint(e, toSolver(c.relation()), strength::fromPriority(c.priority()));
  if (id.ok()) {
    constraints_[&c] = *id;
    refused_.erase(&c);
  } else {
    // Kept so that isRefused can report it and a later constant change can try it again.
    refused_[&c] = true;
  }
}

// Harmless for a constraint the engine doesn't know. Both maps are keyed by raw pointer, so this
// has to run before an installed constraint is destroyed.
void LayoutEngine::removeConstraint(const LayoutConstraint& c) {
  auto it = constraints_.find(&c);
  if (it != constraints_.end()) {
    solver_.removeConstraint(it->second);
    constraints_.erase(it);
    ++removed_;
  }
  refused_.erase(&c);
}

void LayoutEngine::constantChanged(const LayoutConstraint& c) {
  // The expression's constant is the anchors' own constants less the
  // constraint's; rebuilding the expression gives the new value.
  auto it = constraints_.find(&c);
  if (it == constraints_.end()) {
    if (refused_.count(&c)) addConstraint(c);  // it may fit now
    return;
  }
  View& space = *c.installedOn();
  SolverExpression e = anchorExpression(*c.firstItem(), c.firstAttribute(), space);
  if (c.secondItem()) e.add(anchorExpression(*c.secondItem(), c.secondAttribute(), space), -c.multiplier());
  e.constant -= c.constant();
  // The solver can't accept the new value, so the old row goes as well; the constraint counts as
  // refused until a later change fits.
  if (!solver_.setConstant(it->second, e.constant).ok()) {
    solver_.removeConstraint(it->second);
    constraints_.erase(it);
    refused_[&c] = true;
  }
}

void LayoutEngine::addSubtree(View& v) {
  if (!v.translatesAutoresizingMaskIntoConstraints()) ensureItem(v);
  // These constraints may name descendants not visited yet. anchorExpression makes their records
  // on demand, so the walk order doesn't matter, and constraints that already have a row are
  // skipped.
  for (const auto& c : v.constraints()) addConstraint(*c);
  for (const auto& sub : v.subviews()) addSubtree(*sub);
}

void LayoutEngine::removeSubtree(View& v) {
  for (const auto& c : v.constraints()) removeConstraint(*c);
  // Children go before the view's own record, because their top pins may use its height variable.
  for (const auto& sub : v.subviews()) removeSubtree(*sub);
  dropItems(v);
}

void LayoutEngine::dropItems(View& v) {
  auto drop = [this](const LayoutItem* item) {
    auto it = items_.find(item);
    if (it == items_.end()) return;
    removeOwnRows(it->second);
    items_.erase(it);
  };
  drop(&v);
  // Guides aren't subviews, so the walk over the tree would miss their records.
  for (const auto& g : v.layoutGuides()) drop(g.get());
}

// ---- Results -----------------------------------------------------------------

namespace {
double snap(double v, double scale) {
  // Rounds to whole device pixels: at scale 2, 10.3 becomes 21 / 2 = 10.5.
  double s = std::round(v * scale) / scale;
  return s == 0 ? 0 : s;  // no negative zero
}
}  // namespace

std::optional<Rect> LayoutEngine::frameFor(const LayoutItem& item) const {
  auto it = items_.find(&item);
  if (it == items_.end()) return std::nullopt;
  const Item& r = it->second;
  double scale = root_.backingScale();
  if (&item == static_cast<const LayoutItem*>(&root_)) {
    Size s = solvedSize(item);
    // The engine solves just the root's size; its origin is taken from its current frame.
    return Rect{root_.frame().origin, s};
  }
  double left = solver_.value(r.left), top = solver_.value(r.top);
  // Edges are rounded, not sizes, so neighbours still meet. At scale 1, left 0.4 and width 10.4
  // give edges 0 and 11, and a view starting at 10.8 also starts at 11.
  double x0 = snap(left, scale), x1 = snap(left + solver_.value(r.width), scale);
  double t0 = snap(top, scale), t1 = snap(top + solver_.value(r.height), scale);
  View* parent = item.parentView();
  if (!parent) return Rect::make(x0, t0, x1 - x0, t1 - t0);
  if (parent->isFlipped()) return Rect::make(x0, t0, x1 - x0, t1 - t0);
  auto pit = items_.find(parent);
  double height = pit != items_.end() ? snap(solver_.value(pit->second.height), scale) : parent->bounds().size.height;
  // Turns the downward top into a y measured from the parent's bottom: height 200 with edges 150
  // and 190 gives y 10, the reverse of pinnedTopConstant.
  return Rect::make(x0, height - t1, x1 - x0, t1 - t0);
}

Size LayoutEngine::solvedSize(const LayoutItem& item) const {
  auto it = items_.find(&item);
  if (it == items_.end()) return {};
  double scale = root_.backingScale();
  // Rows that conflict or are too loose could leave a negative size, which is reported as 0.
  return {std::max(0.0, snap(solver_.value(it->second.width), scale)),
          std::max(0.0, snap(solver_.value(it->second.height), scale))};
}

bool LayoutEngine::isRefused(const LayoutConstraint& c) const { return refused_.count(&c) != 0; }

std::vector<const LayoutConstraint*> LayoutEngine::refused() const {
  std::vector<const LayoutConstraint*> out;
  // The order follows the hash map and is not the order in which constraints were refused.
  for (const auto& [c, on] : refused_) out.push_back(c);
  return out;
}

}  // namespace gp
