#pragma once
// The totals of the events under one grouping key ("*" for overall totals).
#include <cstdint>
#include <string>

#include "app/usage/Tok.h"

namespace gp {

struct StatBucket {
  std::string key;
  std::int64_t runs = 0;
  std::int64_t done = 0;
  std::int64_t tokIn = 0;
  std::int64_t tokOut = 0;
  std::int64_t tokCacheW = 0;
  std::int64_t tokCacheR = 0;
  double costUSD = 0;
  std::int64_t durSec = 0;
  std::int64_t pairedTasks = 0;

  std::int64_t tokTotal() const {
    return Tok::addSaturating(Tok::addSaturating(tokIn, tokOut),
                              Tok::addSaturating(tokCacheW, tokCacheR));
  }
  bool operator==(const StatBucket&) const = default;
};

}  // namespace gp
