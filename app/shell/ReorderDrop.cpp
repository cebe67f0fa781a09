/*
 * Works out what a row drag means for the display list, without changing that list. A token made
 * by dragToken() finds its row again through rowForToken(), constrainedDropRow() moves a proposed
 * gap to one the dragged row may take, and planDrop() turns source and gap into a new order of
 * ttys or folders. A gap is named by the row below it, so the list's size stands for the end.
 */
#include "app/shell/ReorderDrop.h"

#include <algorithm>
#include <cstdlib>

namespace gp::reorder {

namespace {
constexpr const char* kGroupPrefix = "group:";
constexpr const char* kSessionPrefix = "session:";
constexpr const char* kAgentPrefix = "agent:";

bool isHeaderAt(const std::vector<DisplayItem>& items, int row) {
  return row >= 0 && row < static_cast<int>(items.size()) && items[static_cast<size_t>(row)].isHeader();
}
}  // namespace

std::string dragToken(const DisplayItem& item) {
  if (const auto* h = item.header()) return kGroupPrefix + h->kind.collapseKey();
  if (const auto* c = item.child()) return kSessionPrefix + c->row.id();
  const auto* a = item.agent();
  // A newline cannot stand in a session id, so the two parts stay apart.
  return kAgentPrefix + a->parent.id() + "\n" + a->agent.id;
}

std::optional<int> rowForToken(const std::vector<DisplayItem>& items, const std::string& token) {
  if (token.empty()) return std::nullopt;
  for (size_t i = 0; i < items.size(); ++i)
    if (dragToken(items[i]) == token) return static_cast<int>(i);
  return std::nullopt;
}

int parentHeaderIndex(const std::vector<DisplayItem>& items, int row) {
  // Row 0 is the answer whether or not it is a header, so the loop can stop at 1.
  for (int r = std::min(row, static_cast<int>(items.size()) - 1); r >= 1; --r)
    if (isHeaderAt(items, r)) return r;
  return 0;
}

int groupEnd(const std::vector<DisplayItem>& items, int header) {
  const int n = static_cast<int>(items.size());
  for (int r = std::max(header + 1, 0); r < n; ++r)
    if (isHeaderAt(items, r)) return r;
  return n;
}

int constrainedDropRow(const std::vector<DisplayItem>& items, int source, int proposed) {
  const int n = static_cast<int>(items.size());
  if (source < 0 || source >= n) return proposed;
  const DisplayItem& item = items[static_cast<size_t>(source)];
  if (item.isChild()) {
    const int h = parentHeaderIndex(items, source);
    // A session stays in its group: with headers at 0 and 4, a child at row 2 proposed for 6 gets
    // 4, the gap after the last row of its group.
    return std::clamp(proposed, h + 1, std::max(h + 1, groupEnd(items, h)));
  }
  if (item.isHeader()) {
    int best = n;
    for (int r = n - 1; r >= 0; --r) {  // from the end, so the earlier wins a tie
      if (!isHeaderAt(items, r)) continue;
      // With headers at 0 and 4 of 8 rows, a proposal of 2 gives 0 and one of 7 gives 8, the end.
      if (std::abs(r - proposed) <= std::abs(best - proposed)) best = r;
    }
    return best;
  }
  return proposed;
}

void moveBefore(std::vector<std::string>& order, const std::string& value, int countBefore) {
  auto it = std::find(order.begin(), order.end(), value);
  if (it == order.end()) return;
  const int from = static_cast<int>(it - order.begin());
  order.erase(it);
  // countBefore includes the value itself if it stood before the gap, so its removal shifts the
  // gap by one: A in [A, B, C] with 2 goes to index 1, giving [B, A, C].
  const int at = std::clamp(from < countBefore ? countBefore - 1 : countBefore, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + at, value);
}

DropOutcome planDrop(const std::vector<DisplayItem>& items, int source, int target) {
  const int n = static_cast<int>(items.size());
  DropOutcome out;
  if (source < 0 || source >= n) return out;
  const DisplayItem& item = items[static_cast<size_t>(source)];
  if (const auto* c = item.child()) {
    const int h = parentHeaderIndex(items, source);
    const int end = groupEnd(items, h);
    int before = 0;
    for (int r = h + 1; r < end; ++r) {
      const auto* s = items[static_cast<size_t>(r)].child();
      // Agent rows take up rows but have no place in the order, so they are left out of the count
      // as well.
      if (!s) continue;
      out.order.push_back(s->row.tty);
      if (r < target) ++before;
    }
    moveBefore(out.order, c->row.tty, before);
    out.kind = DropOutcome::Kind::childOrder;
    out.cwd = c->row.cwd;
    return out;
  }
  if (const auto* h = item.header()) {
    const std::optional<std::string> dragged = h->kind.projectCwd();
    // A group without a folder has no entry in the folder order, so there is nothing to move.
    if (!dragged) {
      out.kind = DropOutcome::Kind::unchanged;
      return out;
    }
    const int limit = std::min(target, n);
    int before = 0;
    for (int r = 0; r < n; ++r) {
      const auto* header = items[static_cast<size_t>(r)].header();
      if (!header) continue;
      if (r < limit) ++before;
      if (auto cwd = header->kind.projectCwd()) out.order.push_back(*cwd);
    }
    moveBefore(out.order, *dragged, before);
    out.kind = DropOutcome::Kind::folderOrder;
    return out;
  }
  return out;  // an agent row never moves
}

}  // namespace gp::reorder
