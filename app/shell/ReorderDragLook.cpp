// What a drag from the session table looks like inside the table: the
// dragged row stays where it was, faded to a placeholder, and an accent bar
// marks the gap the drop would land in, sliding as the target moves.
#include <utility>

#include "app/shell/ReorderTableView.h"
#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableRowView.h"

namespace gp {

namespace {

// The accent bar between two rows; it takes no clicks.
class DropGapView : public View {
 public:
  DropGapView() {
    setIdentifier("dropGap");
    layer()->name = "dropGap";
    layer()->zPosition = 2;  // above raised cards and their shadows
  }
  View* hitTest(Point) override { return nullptr; }
  void updateLayer() override {
    layer()->backgroundColor = colors::kControlAccent.resolve(effectiveAppearance());
    layer()->cornerRadius = bounds().size.height / 2;
  }
};

// Animates a layer's opacity from what it shows now to `to`.
void fade(Transactions& t, View& view, double to, double duration) {
  const double from = view.layer()->opacity;
  view.setAlpha(to);
  if (duration <= 0 || from == to) return;
  BasicAnimation a = anim::basic(keypath::kOpacity, from, to, duration);
  t.addAnimation(view.layer(), anim::timed(a, TimingFunction::easeOut()), "placeholder");
}

}  // namespace

void ReorderTableView::makeDropGap() {
  gap_ = std::make_shared<DropGapView>();
  gap_->setHidden(true);
  addSubview(gap_);
}

void ReorderTableView::applyPlaceholder(bool animated) {
  if (draggedToken_.empty() || !coordinator_) return;
  placeholderChanged_ = true;
  placeholderAnimated_ = placeholderAnimated_ || animated;
  setNeedsDisplay();
}

void ReorderTableView::clearPlaceholder() {
  draggedToken_.clear();
  placeholderChanged_ = true;
  setNeedsDisplay();
}

void ReorderTableView::showPlaceholder(bool animated) {
  // The dragged row is looked up now: a reload since the ask may have moved it.
  const std::optional<int> row =
      draggedToken_.empty() || !coordinator_ ? std::nullopt : coordinator_->rowForDragToken(draggedToken_);
  TableRowView* view = row ? rowViewAtRow(*row, false) : nullptr;
  std::shared_ptr<View> now = view ? view->weak_from_this().lock() : nullptr;
  std::shared_ptr<View> before = placeholder_.lock();
  // A drag that ended fades its row back in; a row the placeholder left shows at once.
  if (before && before != now) fade(ctx_.transactions(), *before, 1, draggedToken_.empty() ? kPlaceholderFade : 0);
  placeholder_ = now;
  if (now) fade(ctx_.transactions(), *now, kPlaceholderAlpha, animated ? kPlaceholderFade : 0);
}

void ReorderTableView::updateDropGap() {
  const int n = numberOfRows();
  const int row = (dropOperation() == TableDropOperation::Above && n > 0) ? dropRow() : -1;
  const bool wasShown = gapRow_ >= 0;
  gapRow_ = row;
  if (row < 0) {
    gap_->setHidden(true);
    gapSlideFrom_.reset();
    return;
  }
  const double y = row < n ? rectOfRow(row).minY() : rectOfRow(n - 1).maxY();
  const double w = std::max(0.0, bounds().size.width - 2 * kGapInset);
  const Point from = gap_->layer()->position;
  gap_->setFrame(Rect::make(kGapInset, y - kGapThickness / 2, w, kGapThickness));
  gap_->setHidden(false);
  // A shown marker slides to its new gap in the display pass; a new one appears in place.
  if (wasShown && !gapSlideFrom_ && from != gap_->layer()->position) {
    gapSlideFrom_ = from;
    setNeedsDisplay();
  }
}

void ReorderTableView::updateLayer() {
  if (std::exchange(placeholderChanged_, false)) showPlaceholder(std::exchange(placeholderAnimated_, false));
  if (const std::optional<Point> from = std::exchange(gapSlideFrom_, std::nullopt)) {
    const Point to = gap_->layer()->position;
    if (gapRow_ < 0 || *from == to) return;
    BasicAnimation slide = anim::basic(keypath::kPosition, *from, to, kGapSlide);
    ctx_.transactions().addAnimation(gap_->layer(), anim::timed(slide, TimingFunction::easeOut()), "slide");
  }
}

void ReorderTableView::layout() {
  TableView::layout();
  if (gapRow_ < 0) return;
  const int n = numberOfRows();
  const int row = std::min(gapRow_, n);
  const double y = n == 0 ? 0 : (row < n ? rectOfRow(row).minY() : rectOfRow(n - 1).maxY());
  gap_->setFrame(Rect::make(kGapInset, y - kGapThickness / 2, std::max(0.0, bounds().size.width - 2 * kGapInset),
                            kGapThickness));
}

DragOperation ReorderTableView::draggingEntered(DraggingInfo& info) {
  const DragOperation op = TableView::draggingEntered(info);
  updateDropGap();
  return op;
}

DragOperation ReorderTableView::draggingUpdated(DraggingInfo& info) {
  const DragOperation op = TableView::draggingUpdated(info);
  updateDropGap();
  return op;
}

void ReorderTableView::draggingExited(DraggingInfo& info) {
  TableView::draggingExited(info);
  updateDropGap();
}

bool ReorderTableView::performDragOperation(DraggingInfo& info) {
  gapRow_ = -1;
  gap_->setHidden(true);
  gapSlideFrom_.reset();
  return TableView::performDragOperation(info);
}

}  // namespace gp
