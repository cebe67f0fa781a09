#pragma once
// The sessions in "checking": ones that need the user and that the user went
// to look at. The mark is shown over "needs" only and lasts until the session
// stops needing the user or the user focuses another terminal. Main thread
// only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/core/RowTransform.h"

namespace gp {

class CheckingMarks final : public RowTransform {
 public:
  // Marks a "needs" row; true when it was not marked before (the caller then
  // updates its toast and renders again). Any other status is left alone.
  bool enter(const SessionRow& row);

  // Keeps an id only while the first row with that id exists and is "needs".
  void prune(const std::vector<SessionRow>& rows);

  // Drops the marks of every terminal but the one whose shell is `shellPid`
  // (ids ending in "#<shellPid>"); returns the dropped ids.
  std::vector<std::string> dropExcept(std::int32_t shellPid);

  // The rows for display: a marked "needs" row reads "checking"; order kept.
  // Changes nothing here, so the lists may apply it again at any time.
  std::vector<SessionRow> apply(std::vector<SessionRow> rows) override;

  bool contains(const std::string& id) const { return ids_.contains(id); }
  bool empty() const { return ids_.empty(); }
  const std::set<std::string>& ids() const { return ids_; }

 private:
  std::set<std::string> ids_;
};

}  // namespace gp
