// The reaction table of one session's status change: which toast rises,
// which is resolved or taken away, when the ring lets go or flashes, and
// which changes ask for the automatic jump.
#include <gtest/gtest.h>

#include "app/attention/TransitionRules.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

using R = TransitionReaction;

// Drives reactionTo with a table of old status, new status and an earlier-resolved flag, and
// compares the whole returned reaction with the row's expected one. Each row stands alone: the
// flag is an input and the change to the resolved set is only an expected output, so no state
// passes from one row to the next.
TEST(TransitionRulesTest, EachChangeHasItsReaction) {
  struct Case {
    const char* old;  // "" for a session seen for the first time
    const char* now;
    bool wasResolved;
    R::Toast raise;
    // Rows fill these by position and all five share a type, so a swapped pair still compiles and
    // shows only as a failing row.
    bool resolve, force, flash, dismissRing, autoJump;
    // What should happen to the session's resolved mark. Needs to working expects insert; working
    // to done with the mark set then expects no toast and erase, while the same change without it
    // raises the done toast.
    R::Resolved resolved;
  };
  using T = R::Toast;
  using D = R::Resolved;
  // Only listed pairs are checked, so a new status needs rows of its own.
  const Case cases[] = {
      // old         now         resolved raise      resolve force  flash  ring   jump   resolvedNeeds
      {"needs",    "needs",    false, T::none,  false, false, false, false, false, D::keep},
      {"",         "needs",    true,  T::needs, false, false, false, false, false, D::erase},
      {"working",  "needs",    false, T::needs, false, false, false, false, false, D::erase},
      {"paused",   "needs",    false, T::needs, false, false, false, false, false, D::erase},
      {"",         "paused",   false, T::none,  false, false, true,  false, false, D::erase},
      {"needs",    "paused",   false, T::none,  false, true,  true,  false, false, D::erase},
      {"working",  "paused",   false, T::none,  false, false, true,  false, false, D::erase},
      {"needs",    "done",     true,  T::none,  true,  false, false, true,  true,  D::keep},
      {"working",  "done",     false, T::done,  false, false, false, false, false, D::keep},
      {"working",  "done",     true,  T::none,  false, false, false, false, false, D::erase},
      {"paused",   "done",     false, T::done,  false, false, false, true,  true,  D::keep},
      {"",         "done",     false, T::none,  false, false, false, false, false, D::keep},
      {"",         "done",     true,  T::none,  false, false, false, false, false, D::erase},
      {"needs",    "working",  false, T::none,  true,  false, false, true,  true,  D::insert},
      {"needs",    "idle",     false, T::none,  true,  false, false, true,  false, D::insert},
      {"needs",    "seen",     false, T::none,  true,  false, false, true,  false, D::insert},
      {"paused",   "working",  true,  T::none,  false, false, false, true,  true,  D::keep},
      {"paused",   "idle",     false, T::none,  false, false, false, true,  false, D::erase},
      {"done",     "working",  true,  T::none,  false, false, false, false, false, D::keep},
      {"",         "working",  false, T::none,  false, false, false, false, false, D::keep},
      {"done",     "seen",     true,  T::none,  false, false, false, false, false, D::erase},
      {"working",  "idle",     false, T::none,  false, false, false, false, false, D::erase},
  };
  for (const Case& c : cases) {
    std::optional<SessionStatus> old;
    // A first sighting stays nullopt, which differs from every status word.
    if (*c.old != '\0') old = test::status(c.old);
    const R got = reactionTo(old, test::status(c.now), c.wasResolved);
    // The order must follow the members of TransitionReaction, not the wording of the table's
    // header.
    const R want{c.raise, c.resolve, c.force, c.flash, c.dismissRing, c.autoJump, c.resolved};
    // A mismatch does not stop the loop, and the suffix tells apart rows that differ only in the
    // flag.
    EXPECT_EQ(got, want) << (*c.old ? c.old : "(new)") << " -> " << c.now
                         << (c.wasResolved ? " (resolved before)" : "");
  }
}

}  // namespace
}  // namespace gp
