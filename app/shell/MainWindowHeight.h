#pragma once
// How tall the main window's content should be for its tab: on the Sessions
// tab the list's rows plus the chrome around the list, never below 180
// points; with no rows, room for the list's empty state (its words in the
// middle of an area about three rows tall, not a sliver); on any other tab at least 520 points, and never less than now (a
// short window grows, a tall one stays). Never above 760 points, nor above
// the main screen's visible height less 40. None when the content is already
// within a point of that.
#include <optional>

namespace gp {

struct HeightFit {
  static constexpr double kSessionsMin = 180, kComfortable = 520, kCap = 760, kScreenMargin = 40;
  static constexpr double kListSlack = 8;  // under the list's last row
  static constexpr double kEmptyList = 160;  // the list's height when it has no rows

  bool sessionsTab = true;
  double content = 0;      // the content view's height now
  double listHeight = 0;   // the session list's height now
  double listContent = 0;  // the height of the list's rows
  bool listEmpty = false;  // no rows: the list shows its empty state
  std::optional<double> screenVisibleHeight;  // of the main screen, when there is one
};

std::optional<double> fittedContentHeight(const HeightFit& fit);

}  // namespace gp
