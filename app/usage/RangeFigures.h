#pragma once
// What the Stats tab shows for one range: the overall totals, the token
// chart and one list (by day, project or model, or the tasks), made in one
// pass over the range's events by StatsStore::rangeFigures.
#include <vector>

#include "app/usage/ActivityBar.h"
#include "app/usage/StatBucket.h"
#include "app/usage/TaskRuns.h"

namespace gp {

// Which list comes with the figures.
enum class RangeList { none, day, project, model, task };

struct RangeFigures {
  StatBucket totals;
  std::vector<ActivityBar> activity;
  std::vector<StatBucket> buckets;  // the day, project or model list, in its query's order
  TaskRuns tasks;                   // the task list, newest first
};

}  // namespace gp
