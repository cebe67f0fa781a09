#pragma once
// What the session table asks of the list that owns it: which rows are
// group headers, which rows a header's group or a session's agent cluster
// spans (they rise together on hover), and the bracket around a header
// drag (the list may fold every group while one is dragged), and what a
// dragged row is called, so the row can be found again after the list
// changed under the drag. Held weakly.
#include <optional>
#include <string>
#include <vector>

namespace gp {

// The pasteboard type of a dragged row: the text the coordinator names it by.
inline constexpr const char* kReorderPasteboardType = "com.glimmerpod.row";

class ReorderCoordinator {
 public:
  virtual ~ReorderCoordinator() = default;
  // False for a row outside the list.
  virtual bool rowIsHeader(int row) const = 0;
  // The header and every row after it up to the next header; empty for a row
  // that is no header.
  virtual std::vector<int> groupRows(int headerRow) const = 0;
  // A session row and the agent rows right after it; empty when none follow
  // or the row is no session.
  virtual std::vector<int> agentClusterRows(int childRow) const = 0;
  // A header drag begins: the row at which that header stands afterwards,
  // or none when it cannot be dragged.
  virtual std::optional<int> beginHeaderDrag(int originalRow) = 0;
  // Once per header drag, whatever became of it.
  virtual void endHeaderDrag() = 0;
  // The text a drag of the row carries (its identity, never its place);
  // empty for a row outside the list.
  virtual std::string dragToken(int row) const = 0;
  // The row that now shows what a token names; none when it is gone.
  virtual std::optional<int> rowForDragToken(const std::string& token) const = 0;
};

}  // namespace gp
