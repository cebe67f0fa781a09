// Two terminals of one name told apart by where they stand: the panes of the
// panel, taken by their numbers, laid on a window's list of its terminals.
#include <gtest/gtest.h>

#include "app/focusring/PaneOrder.h"

namespace gp {
namespace {

using Owners = std::vector<std::optional<std::int32_t>>;

// Builds the rows for fitPanesToList(), which lays numbered panes on a window's terminal list and
// names an owning shell for each pane it can settle. The optional return type lets a row mix panes
// with an identity and panes without one. The number gives the opening order, while a pane's
// position in the row says where its owner is expected in the result.
std::optional<PaneIdentity> pane(std::int64_t number, const char* name) { return PaneIdentity{number, name}; }

TEST(PaneOrderTest, PanesLieOnTheListInTheOrderTheyWereOpened) {
  using T = ListedTerminal;
  const TerminalList twoClaudes = {T{501, "claude"}, T{502, "claude"}};
  const TerminalList threeClaudes = {T{501, "claude"}, T{502, "claude"}, T{503, "claude"}};
  struct Case {
    const char* what;
    std::vector<std::optional<PaneIdentity>> panes;
    TerminalList list;
    // A pane's zero-based index in the row and the shell known to own it: {1, 503} ties the second
    // pane to shell 503.
    std::optional<PaneAnchor> anchor;
    bool fits;
    // One entry per pane, in the row's order. An entry is empty if several shells remain possible
    // or the matching terminal has no shell.
    Owners owners;
  };
  // Panes 2 and 1 give {502, 501}, because the lower number takes the earlier terminal. Two panes
  // on three equal names could be 501 and 502, 501 and 503, or 502 and 503, so neither is settled.
  // Anchoring the first on 502 leaves only 503 for the second.
  const Case cases[] = {
      {"two split terminals of one name", {pane(1, "claude"), pane(2, "claude")}, twoClaudes, {}, true, {501, 502}},
      {"the second split to the left of the first",
       {pane(2, "claude"), pane(1, "claude")}, twoClaudes, {}, true, {502, 501}},
      {"numbers with gaps (terminals closed before)",
       {pane(4, "claude"), pane(9, "claude")}, twoClaudes, {}, true, {501, 502}},
      {"a decorated name is the plain one", {pane(1, "✳ claude"), pane(2, "claude")}, twoClaudes, {}, true, {501, 502}},
      {"two of three shown: either may be either",
       {pane(1, "claude"), pane(3, "claude")}, threeClaudes, {}, true, {std::nullopt, std::nullopt}},
      {"the later one anchored on the last: the earlier one stays open",
       {pane(1, "claude"), pane(3, "claude")}, threeClaudes, PaneAnchor{1, 503}, true, {std::nullopt, 503}},
      {"the earlier one anchored on the middle: the later one is the last",
       {pane(1, "claude"), pane(3, "claude")}, threeClaudes, PaneAnchor{0, 502}, true, {502, 503}},
      {"names decide where the order alone cannot",
       {pane(1, "claude"), pane(2, "bash")}, {T{501, "claude"}, T{600, "bash"}, T{502, "claude"}}, {}, true, {501, 600}},
      {"a terminal without a shell keeps its place",
       {pane(1, "claude"), pane(2, "task"), pane(3, "claude")},
       {T{501, "claude"}, T{std::nullopt, "task"}, T{502, "claude"}}, {}, true, {501, std::nullopt, 502}},
      {"a name the list does not have yet (it lags the editor)",
       {pane(1, "claude"), pane(2, "claude")}, {T{501, "claude"}, T{502, "bash"}}, {}, false, {}},
      {"more panes than listed terminals", {pane(1, "claude"), pane(2, "claude")}, {T{501, "claude"}}, {}, false, {}},
      {"a pane without a number", {pane(1, "claude"), PaneIdentity{std::nullopt, "claude"}}, twoClaudes, {}, false, {}},
      {"a pane without an identity", {pane(1, "claude"), std::nullopt}, twoClaudes, {}, false, {}},
      {"two panes of one number", {pane(1, "claude"), pane(1, "claude")}, twoClaudes, {}, false, {}},
      {"an anchor the list does not hold", {pane(1, "claude"), pane(2, "claude")}, twoClaudes, PaneAnchor{0, 777},
       false, {}},
      {"an anchor against the order", {pane(1, "claude"), pane(2, "claude")}, twoClaudes, PaneAnchor{0, 502}, false,
       {}},
      {"no panes", {}, twoClaudes, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PaneOrderFit fit = fitPanesToList(c.panes, c.list, c.anchor);
    EXPECT_EQ(fit.fits, c.fits);
    // A failed fit still returns one empty entry per pane, so callers can index owners by pane
    // either way. The empty lists in the failing rows are not compared.
    EXPECT_EQ(fit.owners, c.fits ? c.owners : Owners(c.panes.size()));
  }
}

}  // namespace
}  // namespace gp
