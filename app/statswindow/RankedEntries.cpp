/*
 * Makes one entry per bucket, in the order given and without sorting. The totals are summed first
 * because each share is measured against the whole.
 */
#include "app/statswindow/RankedEntries.h"

#include <algorithm>

#include "app/statswindow/StatsFormat.h"
#include "app/usage/Tok.h"

namespace gp {

std::vector<RankedEntry> rankedEntries(const std::vector<StatBucket>& buckets, bool dayKeys) {
  std::int64_t sum = 0;
  for (const StatBucket& b : buckets) sum = Tok::addSaturating(sum, b.tokTotal());
  // At least 1, so buckets that are all zero get shares of 0 instead of a division by zero.
  const double all = static_cast<double>(std::max<std::int64_t>(1, sum));
  std::vector<RankedEntry> out;
  out.reserve(buckets.size());
  for (std::size_t i = 0; i < buckets.size(); ++i) {
    const StatBucket& b = buckets[i];
    RankedEntry e;
    e.name = dayKeys && b.key.size() >= 5 ? b.key.substr(b.key.size() - 5) : b.key;
    e.tokens = b.tokTotal();
    e.share = static_cast<double>(e.tokens) / all;
    // Three equal buckets each show 33%, so the percentages need not add up to 100.
    e.percent = statsfmt::rounded(e.share * 100);
    e.colorIndex = i % 6;
    e.detail = e.name + " · " + Tok::fmt(e.tokens) + " tokens (" + std::to_string(e.percent) + "%)";
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace gp
