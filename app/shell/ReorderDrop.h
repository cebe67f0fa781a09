#pragma once
// Where a dragged list row may land and what its drop stores, as plain
// functions of the display items. A drop row r means "before item r"; the
// number of items means "after the last".
//
// A drag names what it carries by identity, never by position: a session by
// its id(), a group by its collapse key, an agent row by its parent and its
// own id. The list may reload between the press and the drop, and a row
// index would then name another row.
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/DisplayItem.h"

namespace gp::reorder {

// The text a drag of this item carries.
std::string dragToken(const DisplayItem& item);
// The row that now shows the item a token names; none when it is gone.
std::optional<int> rowForToken(const std::vector<DisplayItem>& items, const std::string& token);

// The nearest header at or above `row`; 0 when there is none.
int parentHeaderIndex(const std::vector<DisplayItem>& items, int row);
// The first header after `header`, else the number of items.
int groupEnd(const std::vector<DisplayItem>& items, int header);
// Where a drop proposed at `proposed` goes: a session stays inside its own
// group, a header snaps to the nearest header boundary (the earlier on a
// tie), an agent row is left where proposed.
int constrainedDropRow(const std::vector<DisplayItem>& items, int source, int proposed);

// Moves the first `value` of `order` so that it stands after `countBefore`
// of the entries that were before the drop point; unchanged when absent.
void moveBefore(std::vector<std::string>& order, const std::string& value, int countBefore);

// What a drop of `source` at `target` (already constrained) changes.
struct DropOutcome {
  enum class Kind {
    refused,      // nothing changes and the drop is not taken
    unchanged,    // taken, nothing stored (a status header)
    childOrder,   // `order` is the session order (terminal names) of `cwd`
    folderOrder,  // `order` is the whole folder order
  };
  Kind kind = Kind::refused;
  std::vector<std::string> order;
  std::string cwd;
};
DropOutcome planDrop(const std::vector<DisplayItem>& items, int source, int target);

}  // namespace gp::reorder
