// Where a dragged list row may land and what its drop stores, over made-up
// display items: h = project header, s = session row, a = agent row.
#include <gtest/gtest.h>

#include "app/shell/ReorderDrop.h"

namespace gp {
namespace {

using reorder::DropOutcome;

// Items from a pattern such as "h s s a h": project headers are /p0, /p1 …,
// a session's terminal is t<row> and it belongs to the header above it.
std::vector<DisplayItem> itemsOf(const std::string& pattern) {
  // Row numbers count every item and skip the spaces: "h s a s s" gives the terminals t1, t3 and
  // t4, with the agent row at 2.
  std::vector<DisplayItem> out;
  // Used by session rows that stand before any project header. A status header "S" leaves it
  // unchanged.
  std::string cwd = "/none";
  int headers = 0;
  for (char c : pattern) {
    const int row = static_cast<int>(out.size());
    if (c == 'h') {
      cwd = "/p" + std::to_string(headers++);
      out.push_back({DisplayItem::Header{cwd.substr(1), HeaderKind::project(cwd), {}, false}});
    } else if (c == 'S') {
      out.push_back({DisplayItem::Header{"needs", HeaderKind::forStatus(SessionStatus::needs), {}, false}});
    } else if (c == 's') {
      SessionRow r;
      r.cwd = cwd;
      r.tty = "t" + std::to_string(row);
      r.shellPid = 100 + row;
      out.push_back({DisplayItem::Child{r}});
    } else if (c == 'a') {
      // An agent takes the session of the item just before it, or an empty one if that item is not
      // a session row. A pattern must not begin with "a", since there has to be an item before it.
      AgentInfo a;
      a.id = "agent" + std::to_string(row);
      out.push_back({DisplayItem::Agent{a, out.back().child() ? out.back().child()->row : SessionRow{}}});
    }
  }
  return out;
}

TEST(ReorderDropTest, DropTargetsAreConstrainedByWhatIsDragged) {
  struct Case {
    const char* what;
    const char* pattern;
    // The source is a row, but proposed and target are gaps: 0 lies above the first row and the
    // item count lies below the last. In "h s s s h s" a header may land in gaps 0, 4 and 6; 2 is
    // equally far from 0 and 4, and 5 from 4 and 6, and each time the earlier one wins.
    int source, proposed, target;
  };
  const std::vector<Case> cases{
      {"a session dropped above its own header lands first in its group", "h s s s h s", 2, 0, 1},
      {"a session dropped into the next group lands last in its own", "h s s s h s", 1, 6, 4},
      {"a session within its group stays where proposed", "h s s s h s", 1, 3, 3},
      {"a header between two headers snaps to the earlier on a tie", "h s s s h s", 0, 2, 0},
      {"a header near the second header snaps to it", "h s s s h s", 0, 5, 4},
      {"a header past the last row goes to the end", "h s s s h s", 4, 6, 6},
      {"an agent row is left where proposed", "h s a h", 2, 0, 0},
      {"a source outside the items leaves the proposal", "h s", 7, 1, 1},
  };
  for (const Case& c : cases) {
    const auto items = itemsOf(c.pattern);
    EXPECT_EQ(reorder::constrainedDropRow(items, c.source, c.proposed), c.target) << c.what;
  }
}

TEST(ReorderDropTest, GroupBoundsFollowTheHeaders) {
  // A header is its own parent, and a group's end is one past its last row, agent rows included:
  // the second group starts at 3 and ends at 6, the size of the list.
  const auto items = itemsOf("h s s h s a");
  EXPECT_EQ(reorder::parentHeaderIndex(items, 2), 0);
  EXPECT_EQ(reorder::parentHeaderIndex(items, 5), 3);
  EXPECT_EQ(reorder::parentHeaderIndex(items, 3), 3);
  EXPECT_EQ(reorder::groupEnd(items, 0), 3);
  EXPECT_EQ(reorder::groupEnd(items, 3), 6);
}

TEST(ReorderDropTest, ADropStoresTheNewOrderOfItsGroupOrOfTheFolders) {
  struct Case {
    const char* what;
    const char* pattern;
    // The target gap is counted before the source is taken out. Moving A from row 0 to gap 2 of A
    // B C puts it between B and C, giving B A C.
    int source, target;
    DropOutcome::Kind kind;
    // Holds folder paths for a header drop and terminals for a session drop, covering the whole
    // new order and not just the moved item. A header dropped where it stands still yields the
    // full order.
    std::vector<std::string> order;
  };
  using K = DropOutcome::Kind;
  const std::vector<Case> cases{
      {"folded A dropped at row 2 goes after B", "h h h", 0, 2, K::folderOrder, {"/p1", "/p0", "/p2"}},
      {"folded C dropped at row 0 goes first", "h h h", 2, 0, K::folderOrder, {"/p2", "/p0", "/p1"}},
      {"any header dropped at the end goes last", "h h h", 1, 3, K::folderOrder, {"/p0", "/p2", "/p1"}},
      {"a header dropped where it stands changes nothing", "h h h", 1, 1, K::folderOrder, {"/p0", "/p1", "/p2"}},
      {"S1 dropped at the group's end goes last", "h s s s h", 1, 4, K::childOrder, {"t2", "t3", "t1"}},
      {"S3 dropped under the header goes first", "h s s s h", 3, 1, K::childOrder, {"t3", "t1", "t2"}},
      {"agent rows do not count in a session order", "h s a s s", 4, 1, K::childOrder, {"t4", "t1", "t3"}},
      {"a status header is taken and stores nothing", "S s h", 0, 2, K::unchanged, {}},
      {"an agent row is refused", "h s a", 2, 1, K::refused, {}},
      {"a source outside the items is refused", "h s", 5, 1, K::refused, {}},
  };
  for (const Case& c : cases) {
    const DropOutcome out = reorder::planDrop(itemsOf(c.pattern), c.source, c.target);
    EXPECT_EQ(out.kind, c.kind) << c.what;
    EXPECT_EQ(out.order, c.order) << c.what;
  }
  // Row 4 belongs to the second header, so the outcome names that header's folder as the group
  // whose order is stored.
  EXPECT_EQ(reorder::planDrop(itemsOf("h s h s s"), 4, 3).cwd, "/p1");
}

TEST(ReorderDropTest, ATokenFindsItsRowWhereverTheListPutsIt) {
  const auto before = itemsOf("h s s a h s");
  auto after = before;
  std::swap(after[1], after[2]);  // a reload ordered the two sessions the other way
  // The session removed is the last row, so the other rows keep their numbers and the swap alone
  // explains the moves 1 to 2 and 2 to 1.
  after.erase(after.begin() + 5);  // and one session went away
  struct Case {
    int row;
    std::optional<int> now;
  };
  // A token taken from the old list is looked up in the new one. The headers stay at 0 and 4, and
  // the token of the removed session finds nothing, not a neighbouring row.
  const std::vector<Case> cases{{0, 0}, {1, 2}, {2, 1}, {4, 4}, {5, std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(reorder::rowForToken(after, reorder::dragToken(before[static_cast<size_t>(c.row)])), c.now)
        << "row " << c.row;
  // Texts that name no row: a row index, an empty text, a stale header.
  for (const std::string bad : {"1", "", "-0", "group:/gone"}) EXPECT_EQ(reorder::rowForToken(after, bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace gp
