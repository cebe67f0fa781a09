#pragma once
// The list at the bottom of the Stats tab: ranked rows (by day, project or
// model) or a page of task cards with a pager under them, 6 points apart, or
// a note when there is nothing to list. Only the rows near the visible part
// of the list exist as views, so a year of days costs no more than a screen
// of them; the owner calls setNeedsLayout() when the list scrolls. Flipped.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/statswindow/PagerRow.h"
#include "app/statswindow/RankRowView.h"
#include "app/statswindow/TaskCard.h"
#include "app/statswindow/TaskCards.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class DistributionList : public View {
 public:
  static constexpr double kSpacing = 6;
  // Rows this far above and below the visible part are kept ready.
  static constexpr double kOverscan = 240;

  explicit DistributionList(WidgetContext& ctx);

  // Each call drops every row (and its hover) and shows the new list.
  void showRanked(std::vector<RankedEntry> entries);
  void showTasks(std::vector<TaskCardTexts> cards, TaskPage page, std::function<void(int)> onStep);

  // The height the list needs at its present content.
  double contentHeight() const;

  void layout() override;

 private:
  bool isEmpty() const;
  void clearRows();
  void layoutRanked(double width);
  void layoutTasks(double width);

  WidgetContext& ctx_;
  bool tasks_ = false;
  std::vector<RankedEntry> ranked_;
  std::vector<TaskCardTexts> cards_;
  TaskPage page_;
  std::function<void(int)> onStep_;
  std::map<std::size_t, std::shared_ptr<RankRowView>> rows_;
  std::vector<std::shared_ptr<TaskCard>> cardViews_;
  std::shared_ptr<PagerRow> pager_;
  std::shared_ptr<Label> empty_;
};

}  // namespace gp
