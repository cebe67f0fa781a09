#pragma once
// One finished task: a "done" event with the duration of its paired run.
// Its texts point into the event list's text storage, which the record keeps
// alive itself (`texts`), so a copy stays valid after the store reloads; a
// million tasks then cost no text copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace gp {

struct TaskRun {
  std::int64_t ts = 0;  // the "done" event's time
  std::string_view title;
  std::string_view project;
  std::int64_t durSec = 0;
  std::int64_t tokIn = 0;
  std::int64_t tokOut = 0;
  std::int64_t tokCacheW = 0;
  std::int64_t tokCacheR = 0;
  double costUSD = 0;
  std::optional<std::string_view> model;
  std::shared_ptr<const void> texts;  // owner of the texts above

  bool operator==(const TaskRun& o) const {
    return ts == o.ts && title == o.title && project == o.project && durSec == o.durSec &&
           tokIn == o.tokIn && tokOut == o.tokOut && tokCacheW == o.tokCacheW &&
           tokCacheR == o.tokCacheR && costUSD == o.costUSD && model == o.model;
  }
};

}  // namespace gp
