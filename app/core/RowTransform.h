#pragma once
// A step of the publish that changes the rows: the acknowledgements (which
// lay "seen" over rows and order them) before anything reads them, and the
// "checking" marks over the rows the lists show. Main thread only.
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class RowTransform {
 public:
  virtual ~RowTransform() = default;
  virtual std::vector<SessionRow> apply(std::vector<SessionRow> rows) = 0;
};

}  // namespace gp
