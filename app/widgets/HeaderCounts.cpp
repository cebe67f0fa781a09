/*
 * Counts the rows again for each status word in the user's order, so the result keeps that order,
 * and a bucket missing from it isn't counted.
 */
#include "app/widgets/HeaderCounts.h"

#include "app/settings/Status.h"

namespace gp {

StatusCounts headerCounts(const std::vector<SessionRow>& rows, const AppSettings& settings) {
  StatusCounts out;
  for (const std::string& word : settings.statusDisplayOrder()) {
    std::int64_t n = 0;
    for (const SessionRow& row : rows) n += Status::bucket(row.status) == word ? 1 : 0;
    if (n > 0) out.emplace_back(word, n);
  }
  return out;
}

}  // namespace gp
