/*
 * Turns the arranged views into a chain of layout constraints along a row or column. Setters and
 * list edits only store the new value and mark the constraints as out of date; updateConstraints
 * later drops the set kept in own_ and builds a new one from the current fields. Several changes
 * before that pass therefore need no order among themselves.
 */
#include "platform/ui/StackView.h"

#include <algorithm>

namespace gp {

StackView::StackView(StackOrientation orientation, const std::vector<std::shared_ptr<View>>& views)
    : orientation_(orientation) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  for (const auto& v : views) addArrangedSubview(v);
  // Needed for an empty list, where no insert has marked the constraints yet.
  rearrange();
}

void StackView::setOrientation(StackOrientation o) {
  orientation_ = o;
  rearrange();
}
void StackView::setSpacing(double spacing) {
  spacing_ = spacing;
  rearrange();
}
void StackView::setAlignment(StackAlignment a) {
  alignment_ = a;
  rearrange();
}
void StackView::setDistribution(StackDistribution d) {
  distribution_ = d;
  rearrange();
}
void StackView::setEdgeInsets(EdgeInsets insets) {
  insets_ = insets;
  rearrange();
}

// Keyed by address, so the view need not be arranged yet. The gap is used only while another
// visible view follows this one.
void StackView::setCustomSpacing(double spacing, const View* after) {
  custom_[after] = spacing;
  rearrange();
}

std::optional<double> StackView::customSpacing(const View* after) const {
  auto it = custom_.find(after);
  return it == custom_.end() ? std::nullopt : std::optional<double>(it->second);
}

void StackView::addArrangedSubview(std::shared_ptr<View> view) { insertArrangedSubview(std::move(view), arranged_.size()); }

// Inserting a view that is already arranged moves it. It is taken out first, so the index counts
// the list without it: A put at 2 in [A, B, C] gives [B, C, A]. An index past the end appends, and
// the view's custom gap survives the move.
void StackView::insertArrangedSubview(std::shared_ptr<View> view, size_t index) {
  if (!view || view.get() == this) return;
  std::erase(arranged_, view);
  index = std::min(index, arranged_.size());
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (view->superview() != this) addSubview(view);
  arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view);
  rearrange();
}

// The custom gap goes even when the view was not arranged; only a real change to the list asks for
// new constraints.
void StackView::removeArrangedSubview(const View* view) {
  auto before = arranged_.size();
  std::erase_if(arranged_, [view](const auto& v) { return v.get() == view; });
  custom_.erase(view);
  if (arranged_.size() != before) rearrange();
}

std::vector<View*> StackView::visibleArrangedSubviews() const {
  std::vector<View*> out;
  for (const auto& v : arranged_)
    if (!v->isHidden()) out.push_back(v.get());
  return out;
}

void StackView::subviewDidChangeHidden(View& view) {
  if (std::any_of(arranged_.begin(), arranged_.end(), [&](const auto& v) { return v.get() == &view; })) rearrange();
}

// A view leaving the stack must leave the arranged list too, or the next pass would constrain a
// view that is no longer a subview.
void StackView::willRemoveSubview(View& view) { removeArrangedSubview(&view); }

void StackView::updateConstraints() {
  // Must come before the clear, since own_ is the only list here of what the last pass activated.
  LayoutConstraint::deactivate(own_);
  own_.clear();
  const bool row = orientation_ == StackOrientation::Horizontal;
  std::vector<ConstraintPtr>& c = own_;
  // Joins an edge of `a` to an edge of `b` along the line (start or end).
  auto along = [&](LayoutItem& a, bool aEnd, LayoutItem& b, bool bEnd, double constant) {
    if (row)
      c.push_back((aEnd ? a.trailingAnchor() : a.leadingAnchor()).equalTo(bEnd ? b.trailingAnchor() : b.leadingAnchor(), constant));
    else
      c.push_back((aEnd ? a.bottomAnchor() : a.topAnchor()).equalTo(bEnd ? b.bottomAnchor() : b.topAnchor(), constant));
  };
  const double mainLead = row ? insets_.left : insets_.top, mainTrail = row ? insets_.right : insets_.bottom;
  const double crossLead = row ? insets_.top : insets_.left, crossTrail = row ? insets_.bottom : insets_.right;
  std::vector<View*> views = visibleArrangedSubviews();
  // The stack hugs its content across the line, as hard as it hugs.
  double hug = contentHuggingPriority(row ? LayoutAxis::Vertical : LayoutAxis::Horizontal);
  DimensionAnchor crossSize = row ? heightAnchor() : widthAnchor();
  // The target is the insets alone, so 4 and 4 ask for a size of 8. This pulls the stack inwards
  // at hugging priority, against the edge constraints below that keep the views inside it.
  c.push_back(crossSize.equalTo(crossLead + crossTrail)->withPriority(hug));
  // With no visible view nothing joins the stack's start to its end, so its length is given here.
  if (views.empty()) {
    DimensionAnchor mainSize = row ? widthAnchor() : heightAnchor();
    c.push_back(mainSize.equalTo(mainLead + mainTrail)->withPriority(contentHuggingPriority(row ? LayoutAxis::Horizontal : LayoutAxis::Vertical)));
  }
  // Each start is tied to the previous visible view's end. With insets of 10 and spacing 8, two
  // views in a row give first.leading = leading + 10, second.leading = first.trailing + 8 and
  // second.trailing = trailing - 10.
  for (size_t i = 0; i < views.size(); ++i) {
    View& v = *views[i];
    if (i == 0)
      along(v, false, *this, false, mainLead);
    else
      along(v, false, *views[i - 1], true, customSpacing(views[i - 1]).value_or(spacing_));
    if (i + 1 == views.size()) along(v, true, *this, true, -mainTrail);
    if (distribution_ == StackDistribution::FillEqually && i > 0)
      c.push_back(row ? v.widthAnchor().equalTo(views[0]->widthAnchor()) : v.heightAnchor().equalTo(views[0]->heightAnchor()));
    // Across the line.
    auto crossStartEq = [&](bool exact) {
      if (row)
        c.push_back(exact ? v.topAnchor().equalTo(topAnchor(), crossLead) : v.topAnchor().greaterThanOrEqualTo(topAnchor(), crossLead));
      else
        c.push_back(exact ? v.leadingAnchor().equalTo(leadingAnchor(), crossLead)
                          : v.leadingAnchor().greaterThanOrEqualTo(leadingAnchor(), crossLead));
    };
    // The inexact form only keeps the view within the inset, leaving it free to be smaller than
    // the stack.
    auto crossEndEq = [&](bool exact) {
      if (row)
        c.push_back(exact ? v.bottomAnchor().equalTo(bottomAnchor(), -crossTrail)
                          : v.bottomAnchor().lessThanOrEqualTo(bottomAnchor(), -crossTrail));
      else
        c.push_back(exact ? v.trailingAnchor().equalTo(trailingAnchor(), -crossTrail)
                          : v.trailingAnchor().lessThanOrEqualTo(trailingAnchor(), -crossTrail));
    };
    StackAlignment a = alignment_;
    if (a == StackAlignment::FirstBaseline && !row) a = StackAlignment::Leading;  // columns have no shared baseline
    switch (a) {
      case StackAlignment::Fill:
        crossStartEq(true);
        crossEndEq(true);
        break;
      case StackAlignment::Leading:
        crossStartEq(true);
        crossEndEq(false);
        break;
      case StackAlignment::Trailing:
        crossStartEq(false);
        crossEndEq(true);
        break;
      case StackAlignment::Center: {
        // Centres within the inset area, not the whole stack: insets of 10 before and 4 after move
        // the centre by 3.
        double shift = (crossLead - crossTrail) / 2;
        c.push_back(row ? v.centerYAnchor().equalTo(centerYAnchor(), shift) : v.centerXAnchor().equalTo(centerXAnchor(), shift));
        crossStartEq(false);
        crossEndEq(false);
        break;
      }
      case StackAlignment::FirstBaseline:
        // The first visible view is the reference for the others; the inequalities keep each one
        // inside the insets.
        if (i > 0) c.push_back(v.firstBaselineAnchor().equalTo(views[0]->firstBaselineAnchor()));
        crossStartEq(false);
        crossEndEq(false);
        break;
    }
  }
  for (auto& k : c) k->setIdentifier("stack");
  LayoutConstraint::activate(own_);
}

}  // namespace gp
