/*
 * Lists either ranked rows or task cards; `tasks_` tells which, and each show call drops the other
 * kind's data and views. Cards are all built at once in showTasks(), while ranked rows come and go
 * in layout() with the visible rectangle. contentHeight() works from counts and fixed heights, so
 * it does not depend on which rows exist as views.
 */
#include "app/statswindow/DistributionList.h"

#include <algorithm>
#include <cmath>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/statswindow/StatsColors.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

// Three rows of 40 take 3 * 40 + 2 * 6 = 132. Zero is handled apart because `n - 1` is unsigned
// and would wrap.
double stackHeight(std::size_t n, double each) {
  return n == 0 ? 0 : static_cast<double>(n) * each + static_cast<double>(n - 1) * DistributionList::kSpacing;
}

}  // namespace

DistributionList::DistributionList(WidgetContext& ctx)
    : ctx_(ctx), pager_(std::make_shared<PagerRow>(ctx)), empty_(std::make_shared<Label>()) {
  setFlipped(true);
  layer()->name = "distribution";
  empty_->layer()->name = "empty";
  empty_->setText(L(ctx.settings(), "还没有记录。跑几个 Claude session 后再回来看。",
                    "No data yet. Run a few Claude sessions and check back."));
  empty_->setFont(Theme::font(12.5));
  empty_->setTextColor(colors::kTertiaryLabel);
  empty_->setTruncation(TruncationMode::Tail);
  addSubview(empty_);
  addSubview(pager_);
  pager_->setHidden(true);
}

void DistributionList::clearRows() {
  // Taken out of the view tree first; clearing the map alone would not detach them.
  for (auto& [i, row] : rows_) row->removeFromSuperview();
  rows_.clear();
  for (auto& card : cardViews_) card->removeFromSuperview();
  cardViews_.clear();
}

void DistributionList::showRanked(std::vector<RankedEntry> entries) {
  clearRows();
  tasks_ = false;
  ranked_ = std::move(entries);
  cards_.clear();
  pager_->setHidden(true);
  empty_->setHidden(!ranked_.empty());
  setNeedsLayout();
}

void DistributionList::showTasks(std::vector<TaskCardTexts> cards, TaskPage page, std::function<void(int)> onStep) {
  clearRows();
  tasks_ = true;
  ranked_.clear();
  cards_ = std::move(cards);
  page_ = page;
  onStep_ = std::move(onStep);
  for (const TaskCardTexts& t : cards_) {
    auto card = std::make_shared<TaskCard>(ctx_);
    card->configure(t);
    addSubview(card);
    cardViews_.push_back(std::move(card));
  }
  // The pager survives rebuilds: a step it reports rebuilds the list under it.
  pager_->setHidden(page.pages < 2);
  pager_->configure(page.page, page.pages, [this](int step) {
    if (auto fn = onStep_) fn(step);  // a copy: the step replaces onStep_
  });
  empty_->setHidden(!cards_.empty());
  setNeedsLayout();
}

bool DistributionList::isEmpty() const { return tasks_ ? cards_.empty() : ranked_.empty(); }

double DistributionList::contentHeight() const {
  // An empty list is as tall as its note.
  if (isEmpty()) return std::max(0.0, empty_->intrinsicContentSize().height);
  if (!tasks_) return stackHeight(ranked_.size(), RankRowView::kHeight);
  double h = stackHeight(cards_.size(), TaskCard::kHeight);
  // Counted only when showTasks() leaves the pager visible, that is from two pages on.
  if (page_.pages >= 2) h += kSpacing + PagerRow::kHeight;
  return h;
}

void DistributionList::layout() {
  View::layout();
  const double width = bounds().size.width;
  const Size e = empty_->intrinsicContentSize();
  empty_->setFrame(Rect::make(2, 0, std::clamp(e.width, 0.0, std::max(0.0, width - 2)), e.height));
  if (tasks_) {
    layoutTasks(width);
  } else {
    layoutRanked(width);
  }
}

void DistributionList::layoutRanked(double width) {
  const double step = RankRowView::kHeight + kSpacing;
  const Rect visible = visibleRect();
  // Held at 0 because a negative double must not be converted to an unsigned index below.
  const double top = std::max(0.0, visible.minY() - kOverscan);
  const double bottom = visible.maxY() + kOverscan;
  // The range runs from `first` up to but not including `last`. With a step of 40 and 1000 to 1600
  // visible, the overscan widens it to 760 to 1840, which gives rows 19 to 45.
  const auto first = static_cast<std::size_t>(std::floor(top / step));
  const auto last = std::min(ranked_.size(), static_cast<std::size_t>(std::ceil(bottom / step)));
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it->first < first || it->first >= last) {
      it->second->removeFromSuperview();
      // erase() returns the next entry, so the iterator is advanced only in the other branch.
      it = rows_.erase(it);
    } else {
      ++it;
    }
  }
  const auto palette = statscolors::rankPalette(ctx_.settings());
  for (std::size_t i = first; i < last; ++i) {
    // Indexing the map adds a null entry for a row not there yet, which is then built and
    // configured. Rows that stayed keep their view and state and only get a new frame, so a change
    // of width reaches them too.
    auto& row = rows_[i];
    if (!row) {
      row = std::make_shared<RankRowView>(ctx_);
      // The colour index wraps round the palette: 9 in a palette of 8 colours gives 1.
      row->configure(ranked_[i], palette[ranked_[i].colorIndex % palette.size()]);
      addSubview(row);
    }
    row->setFrame(Rect::make(0, static_cast<double>(i) * step, width, RankRowView::kHeight));
  }
}

void DistributionList::layoutTasks(double width) {
  double y = 0;
  for (const auto& card : cardViews_) {
    card->setFrame(Rect::make(0, y, width, TaskCard::kHeight));
    y += TaskCard::kHeight + kSpacing;
  }
  // `y` already includes the gap after the last card, in step with contentHeight().
  pager_->setFrame(Rect::make(0, y, width, PagerRow::kHeight));
}

}  // namespace gp
