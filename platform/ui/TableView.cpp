/*
 * Turns the data source's row count and the delegate's heights into two arrays, row tops and row
 * heights, which the geometry methods search. tile() compares the visible range of rows with
 * rows_, recycles the views that left it and makes those that are missing. Changes to data or
 * heights recompute the arrays first and then ask for layout, so tile() works from current
 * numbers. Cells and plain row views move between rows_ and the pools, so scrolling reuses views.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <typeinfo>

#include "platform/ui/ClipView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableRowView.h"

namespace gp {

TableView::TableView() : TableView(Rect{}) {}

TableView::TableView(const Rect& frame) : View(frame) {
  setFlipped(true);
  setIdentifier("tableView");
  setAutoresizesSubviews(false);  // tile() places the rows
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* source) {
  dataSource_ = source;
  reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  delegate_ = delegate;
  reloadData();
}

void TableView::setRowHeight(double height) {
  rowHeight_ = std::max(1.0, height);
  noteHeightOfRowsChanged();
}

void TableView::setIntercellSpacing(Size spacing) {
  spacing_ = spacing;
  noteHeightOfRowsChanged();
}

void TableView::setSelectionHighlightStyle(HighlightStyle style) {
  highlight_ = style;
  syncSelection();
}

// ---- Data -------------------------------------------------------------------

void TableView::recomputeHeights() {
  int n = dataSource_ ? std::max(0, dataSource_->numberOfRows(*this)) : 0;
  heights_.assign(n, rowHeight_);
  tops_.assign(n, 0);
  double y = 0;
  for (int i = 0; i < n; ++i) {
    // Below 0, or without a delegate, the table's own row height applies; 0 from the delegate is
    // kept as a height.
    double h = delegate_ ? delegate_->heightOfRow(*this, i) : -1;
    // The spacing is part of the row's height. With height 24 and spacing 2, three rows have tops
    // 0, 26 and 52 and a total of 78, with no gaps between their rectangles.
    heights_[i] = (h >= 0 ? h : rowHeight_) + spacing_.height;
    tops_[i] = y;
    y += heights_[i];
  }
}

void TableView::reloadData() {
  // Recycling comes before the recount, so didRemoveRowView is called while row numbers and
  // geometry still describe the old rows.
  recycleAll();
  recomputeHeights();
  // The selection is kept by row number, so only numbers past the new end are dropped;
  // selectionDidChange is not sent for this.
  std::erase_if(selected_, [&](int r) { return r >= numberOfRows(); });
  if (clickedRow_ >= numberOfRows()) clickedRow_ = -1;
  setNeedsLayout();
}

void TableView::reloadRows(const std::vector<int>& rows) {
  for (int row : rows) {
    auto it = rows_.find(row);
    // A row without views needs no work here: it asks the delegate for a fresh cell when it comes
    // into view.
    if (it == rows_.end()) continue;
    recycle(row, it->second);
    rows_.erase(it);
  }
  setNeedsLayout();
}

void TableView::noteHeightOfRowsChanged() {
  recomputeHeights();
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it->first >= numberOfRows()) {
      recycle(it->first, it->second);
      it = rows_.erase(it);
    } else {
      // Rows that still exist keep their views and cells and only move, unlike in reloadData().
      placeRow(it->first, it->second);
      ++it;
    }
  }
  setNeedsLayout();
}

double TableView::totalHeight() const { return tops_.empty() ? 0 : tops_.back() + heights_.back(); }

// ---- Geometry ---------------------------------------------------------------

Rect TableView::rectOfRow(int row) const {
  if (row < 0 || row >= numberOfRows()) return {};
  return Rect::make(0, tops_[row], bounds().size.width, heights_[row]);
}

int TableView::rowAtPoint(Point p) const {
  if (p.x < 0 || p.x >= bounds().size.width || p.y < 0) return -1;
  // Finds the first top below the point, so the row before it is the candidate. With tops 0, 26
  // and 52, y = 26 gives index 2 and so row 1: a shared edge belongs to the lower row.
  auto it = std::upper_bound(tops_.begin(), tops_.end(), p.y);
  if (it == tops_.begin()) return -1;
  int row = static_cast<int>(it - tops_.begin()) - 1;
  // Fails for a point below the last row, where the table may still have empty space.
  return p.y < tops_[row] + heights_[row] ? row : -1;
}

std::pair<int, int> TableView::rowsInRect(const Rect& r) const {
  if (numberOfRows() == 0 || r.isEmpty()) return {0, -1};
  Rect s = r.standardized();
  auto first = std::upper_bound(tops_.begin(), tops_.end(), s.minY());
  int a = std::max(0, static_cast<int>(first - tops_.begin()) - 1);
  // lower_bound leaves out a row that only touches the bottom edge. With tops 0, 26 and 52, a
  // rectangle from y = 26 to 52 gives a = 1 and b = 1.
  auto last = std::lower_bound(tops_.begin(), tops_.end(), s.maxY());
  int b = static_cast<int>(last - tops_.begin()) - 1;
  // Steps past a row that ends at or above the rectangle. For y from 80 to 100 over rows ending at
  // 78, a goes from 2 to 3 while b is 2, which means no rows.
  if (a < numberOfRows() && tops_[a] + heights_[a] <= s.minY()) ++a;
  return {a, std::min(b, numberOfRows() - 1)};
}

ClipView* TableView::enclosingClipView() const { return dynamic_cast<ClipView*>(superview()); }

void TableView::scrollRowToVisible(int row) {
  ClipView* clip = enclosingClipView();
  Rect r = rectOfRow(row);
  if (!clip || r.isEmpty()) return;
  Rect inClip = convertRectTo(r, clip);
  Rect visible = clip->bounds();
  Point origin = visible.origin;
  // Scrolls by the least needed: a row cut off at the top is aligned to the top, one cut off at
  // the bottom to the bottom, and a row fully in view does not scroll.
  if (inClip.minY() < visible.minY())
    origin.y = inClip.minY();
  else if (inClip.maxY() > visible.maxY())
    origin.y = inClip.maxY() - visible.size.height;
  else
    return;
  clip->scrollToPoint(origin);
}

// ---- Views ------------------------------------------------------------------

std::shared_ptr<View> TableView::makeView(const std::string& identifier) {
  auto it = pool_.find(identifier);
  if (it != pool_.end() && !it->second.empty()) {
    // The pool gives up its hold on the view, so the caller must keep it; it comes back only
    // through recycle().
    std::shared_ptr<View> view = std::move(it->second.back());
    it->second.pop_back();
    return view;
  }
  return nullptr;
}

size_t TableView::reusableViewCount(const std::string& identifier) const {
  auto it = pool_.find(identifier);
  return it == pool_.end() ? 0 : it->second.size();
}

View* TableView::viewAtRow(int row, bool makeIfNecessary) {
  auto it = rows_.find(row);
  if (it != rows_.end()) return it->second.cell.get();
  if (!makeIfNecessary) return nullptr;
  RowEntry* entry = makeRow(row);
  return entry ? entry->cell.get() : nullptr;
}

TableRowView* TableView::rowViewAtRow(int row, bool makeIfNecessary) {
  auto it = rows_.find(row);
  if (it != rows_.end()) return it->second.rowView.get();
  if (!makeIfNecessary) return nullptr;
  RowEntry* entry = makeRow(row);
  return entry ? entry->rowView.get() : nullptr;
}

void TableView::enumerateAvailableRowViews(const std::function<void(TableRowView&, int)>& fn) const {
  auto copy = rows_;  // the callback may reload
  // The copy shares ownership, so each row view stays alive for its call even if an earlier call
  // recycled it.
  for (auto& [row, entry] : copy) fn(*entry.rowView, row);
}

TableView::RowEntry* TableView::makeRow(int row) {
  if (row < 0 || row >= numberOfRows() || !delegate_) return nullptr;
  RowEntry entry;
  // The delegate's own row view comes first, then a plain one from the pool, then a new one.
  entry.rowView = delegate_->rowViewForRow(*this, row);
  if (!entry.rowView) {
    if (!rowViewPool_.empty()) {
      entry.rowView = std::move(rowViewPool_.back());
      rowViewPool_.pop_back();
    } else {
      entry.rowView = std::make_shared<TableRowView>();
    }
  }
  entry.cell = delegate_->viewForRow(*this, row);
  // A row may have no cell; its row view is still added and can draw the selection.
  if (entry.cell) {
    entry.cell->setFrame(Rect::ofSize(rectOfRow(row).size));
    entry.cell->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
    entry.rowView->addSubview(entry.cell);
  }
  addSubview(entry.rowView);
  RowEntry& stored = rows_[row] = std::move(entry);
  placeRow(row, stored);
  // A pooled row view may carry the highlight setting of its earlier use, and the selection may
  // have changed while the row had no view, so both are set afresh.
  stored.rowView->setDrawsSelection(highlight_ == HighlightStyle::Regular);
  stored.rowView->setSelected(std::find(selected_.begin(), selected_.end(), row) != selected_.end());
  delegate_->didAddRowView(*this, *stored.rowView, row);
  return &stored;
}

void TableView::placeRow(int row, RowEntry& entry) {
  Rect r = rectOfRow(row);
  entry.rowView->setFrame(r);
  if (entry.cell) entry.cell->setFrame(Rect::ofSize(r.size));
}

void TableView::recycle(int row, RowEntry& entry) {
  // The delegate hears of the removal first, while the row view still has its cell and its
  // selected and raised state.
  if (delegate_) delegate_->didRemoveRowView(*this, *entry.rowView, row);
  if (entry.cell) {
    entry.cell->removeFromSuperview();
    // A cell without an identifier could not be asked for again, so it is not pooled.
    if (!entry.cell->identifier().empty()) pool_[entry.cell->identifier()].push_back(entry.cell);
  }
  entry.rowView->removeFromSuperview();
  entry.rowView->setSelected(false);
  entry.rowView->setRaised(false);
  // Only exact TableRowView objects are pooled; a delegate's subclass must not turn up later as a
  // plain row.
  if (typeid(*entry.rowView) == typeid(TableRowView)) rowViewPool_.push_back(entry.rowView);
}

void TableView::recycleAll() {
  // Last row first: the pools hand cells back last in, first out, so after a
  // reload of the same rows every row gets the cell it showed before.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) recycle(it->first, it->second);
  rows_.clear();
}

void TableView::layout() {
  View::layout();
  tile();
}

void TableView::tile() {
  if (ClipView* clip = enclosingClipView()) {
    // The table fills the clip view even when its rows do not, so a press below the last row can
    // still reach it and clear the selection. Rows of 78 in a clip of 300 give a height of 300.
    double height = std::max(totalHeight(), clip->bounds().size.height);
    Rect f = Rect::make(0, 0, clip->bounds().size.width, height);
    if (frame() != f) setFrame(f);  // the clip view keeps its scroll position within it
  }
  // Read after the frame is set, since the visible part depends on it.
  Rect visible = visibleRect();
  auto [first, last] = rowsInRect(visible);
  // Rows out of view are recycled before new ones are made, so makeRow() can reuse their views in
  // the same pass.
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it->first < first || it->first > last) {
      recycle(it->first, it->second);
      it = rows_.erase(it);
    } else {
      placeRow(it->first, it->second);
      ++it;
    }
  }
  for (int row = first; row <= last; ++row)
    if (!rows_.count(row)) makeRow(row);
}

}  // namespace gp
