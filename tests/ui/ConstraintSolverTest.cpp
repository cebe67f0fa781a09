// The solver on its own: small systems with known answers, refusals that
// leave the tableau usable, removal, and incremental constant changes that
// must agree with solving the same system from scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "platform/ui/ConstraintSolver.h"

namespace gp {
namespace {

using R = SolverRelation;

// A tiny language for test systems: named variables, a·x + b·y + c op 0.
struct Term {
  const char* name;
  double k;
};
// Reads as the sum of k times variable, plus constant, compared with 0. The constant is therefore
// the negated right side: x >= 10 is written {x, 1}, -10, GreaterOrEqual. A strength below
// kRequired makes the row a wish that may be missed.
struct Row {
  std::vector<Term> terms;
  double constant;
  R op;
  double strength;
};

// Ties variable names to one solver, so rows that mention the same name share a variable.
struct System {
  ConstraintSolver solver;
  std::map<std::string, SolverVariable> vars;

  // Creates the variable on first use and returns the stored one afterwards.
  SolverVariable var(const std::string& n) {
    auto it = vars.find(n);
    if (it != vars.end()) return it->second;
    return vars[n] = solver.addVariable();
  }
  // Passes the solver's answer through unchanged, so a test can check a refusal or keep the id for
  // later changes. Names new to the system get their variables before the row is tried.
  Expected<SolverConstraintId> add(const Row& r) {
    SolverExpression e;
    for (const auto& t : r.terms) e.add(var(t.name), t.k);
    e.constant = r.constant;
    return solver.addConstraint(e, r.op, r.strength);
  }
  // Reading a name that no row has used adds a fresh variable, so spelling matters in the expected
  // answers.
  double operator[](const std::string& n) { return solver.value(var(n)); }
};

const double kReq = strength::kRequired, kStrong = strength::kStrong, kMed = strength::kMedium,
             kWeak = strength::kWeak;

struct Case {
  const char* name;
  std::vector<Row> rows;
  std::map<std::string, double> expected;
};

TEST(ConstraintSolverTest, SolvesSystemsWithKnownAnswers) {
  // In "two equations", x + y = 90 and x = 2y give 3y = 90, so y = 30 and x = 60. The linear
  // programs express "maximise" as a weak wish that the objective reach 1000, which the required
  // rows put out of reach; the solver then gets as close as they allow.
  const std::vector<Case> cases = {
      {"single equality", {{{{"x", 1}}, -10, R::Equal, kReq}}, {{"x", 10}}},
      {"required floor beats weak wish",
       {{{{"x", 1}}, -10, R::GreaterOrEqual, kReq}, {{{"x", 1}}, 0, R::Equal, kWeak}},
       {{"x", 10}}},
      {"required ceiling beats strong wish",
       {{{{"x", 1}}, -10, R::LessOrEqual, kReq}, {{{"x", 1}}, -20, R::Equal, kStrong}},
       {{"x", 10}}},
      {"two equations",
       {{{{"x", 1}, {"y", 1}}, -90, R::Equal, kReq}, {{{"x", 1}, {"y", -2}}, 0, R::Equal, kReq}},
       {{"x", 60}, {"y", 30}}},
      {"stronger wish wins",
       {{{{"x", 1}}, -10, R::Equal, kWeak}, {{{"x", 1}}, -20, R::Equal, kMed}},
       {{"x", 20}}},
      {"many weak wishes lose to one medium",
       {{{{"x", 1}}, -5, R::Equal, kWeak},
        {{{"x", 1}}, -5, R::Equal, kWeak},
        {{{"x", 1}}, -5, R::Equal, kWeak},
        {{{"x", 1}}, -40, R::Equal, kMed}},
       {{"x", 40}}},
      {"midpoint between bounded ends",
       // m = (l + r) / 2, r >= l + 10, r <= 100, l >= 0, l wants 95 (weak)
       {{{{"m", 2}, {"l", -1}, {"r", -1}}, 0, R::Equal, kReq},
        {{{"r", 1}, {"l", -1}}, -10, R::GreaterOrEqual, kReq},
        {{{"r", 1}}, -100, R::LessOrEqual, kReq},
        {{{"l", 1}}, 0, R::GreaterOrEqual, kReq},
        {{{"l", 1}}, -95, R::Equal, kWeak}},
       {{"l", 90}, {"r", 100}, {"m", 95}}},
      {"textbook linear program",
       // maximise 3x + 2y with x + y <= 4, x + 3y <= 6, x, y >= 0: (4, 0)
       {{{{"x", 1}, {"y", 1}}, -4, R::LessOrEqual, kReq},
        {{{"x", 1}, {"y", 3}}, -6, R::LessOrEqual, kReq},
        {{{"x", 1}}, 0, R::GreaterOrEqual, kReq},
        {{{"y", 1}}, 0, R::GreaterOrEqual, kReq},
        {{{"x", 3}, {"y", 2}}, -1000, R::GreaterOrEqual, kWeak}},
       {{"x", 4}, {"y", 0}}},
      {"second textbook program",
       // maximise x + y with 2x + y <= 8, x + 3y <= 9: (3, 2)
       {{{{"x", 2}, {"y", 1}}, -8, R::LessOrEqual, kReq},
        {{{"x", 1}, {"y", 3}}, -9, R::LessOrEqual, kReq},
        {{{"x", 1}}, 0, R::GreaterOrEqual, kReq},
        {{{"y", 1}}, 0, R::GreaterOrEqual, kReq},
        {{{"x", 1}, {"y", 1}}, -1000, R::GreaterOrEqual, kWeak}},
       {{"x", 3}, {"y", 2}}},
      {"redundant required equality is accepted",
       {{{{"x", 1}}, -7, R::Equal, kReq}, {{{"x", 2}}, -14, R::Equal, kReq}},
       {{"x", 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new system per case keeps variables and rows from leaking into the next one.
    System s;
    for (const auto& r : c.rows) ASSERT_TRUE(s.add(r).ok());
    for (const auto& [n, v] : c.expected) EXPECT_NEAR(s[n], v, 1e-6) << n;
  }
}

TEST(ConstraintSolverTest, RefusesContradictionsAndStaysUsable) {
  struct Conflict {
    const char* name;
    Row first, second;
  };
  const std::vector<Conflict> cases = {
      {"two equalities", {{{"x", 1}}, -10, R::Equal, kReq}, {{{"x", 1}}, -20, R::Equal, kReq}},
      {"floor above ceiling",
       {{{"x", 1}}, -10, R::GreaterOrEqual, kReq},
       {{{"x", 1}}, -5, R::LessOrEqual, kReq}},
      {"equality below floor", {{{"x", 1}}, -10, R::GreaterOrEqual, kReq}, {{{"x", 1}}, -3, R::Equal, kReq}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    System s;
    ASSERT_TRUE(s.add(c.first).ok());
    ASSERT_TRUE(s.add({{{"x", 1}}, -12, R::Equal, kWeak}).ok());
    // The weak wish puts x at 12 in the two cases with a floor, while the equality holds it at 10.
    // Whatever it is, the refused row must leave it there.
    double before = s["x"];
    EXPECT_FALSE(s.add(c.second).ok());
    EXPECT_NEAR(s["x"], before, 1e-9);
    // The first row and the weak wish remain; a refused row must not be counted.
    EXPECT_EQ(s.solver.constraintCount(), 2u);
    // Still solving: a later strong wish moves x as far as the first row lets it.
    ASSERT_TRUE(s.add({{{"x", 1}}, -50, R::Equal, kStrong}).ok());
    // The wish for 50 is met above the floor of 10, and the equality keeps x at 10, so 10 is the
    // lower limit shared by the three cases.
    EXPECT_GE(s["x"], 10 - 1e-9);
  }
}

TEST(ConstraintSolverTest, RemovingAConstraintRestoresTheEarlierSolution) {
  System s;
  ASSERT_TRUE(s.add({{{"x", 1}, {"y", -1}}, 0, R::Equal, kReq}).ok());
  ASSERT_TRUE(s.add({{{"x", 1}}, -30, R::Equal, kWeak}).ok());
  // x and y are equal, so the cap of 60 on x also holds y, which strongly wants 80. Without the
  // cap y gets its 80, and without the strong wish the weak one pulls both to 30.
  auto strong = s.add({{{"y", 1}}, -80, R::Equal, kStrong});
  auto cap = s.add({{{"x", 1}}, -60, R::LessOrEqual, kReq});
  ASSERT_TRUE(strong.ok() && cap.ok());
  EXPECT_NEAR(s["y"], 60, 1e-9);
  EXPECT_TRUE(s.solver.removeConstraint(*cap));
  EXPECT_NEAR(s["y"], 80, 1e-9);
  EXPECT_TRUE(s.solver.removeConstraint(*strong));
  EXPECT_NEAR(s["x"], 30, 1e-9);
  // An id is spent once its constraint is gone: a second removal reports false instead of touching
  // another row.
  EXPECT_FALSE(s.solver.removeConstraint(*strong));
  EXPECT_FALSE(s.solver.hasConstraint(*strong));
}

TEST(ConstraintSolverTest, ConstantChangesReSolveIncrementally) {
  System s;
  ASSERT_TRUE(s.add({{{"x", 1}}, -5, R::GreaterOrEqual, kReq}).ok());
  ASSERT_TRUE(s.add({{{"y", 1}, {"x", -1}}, -10, R::Equal, kReq}).ok());
  auto wish = s.add({{{"x", 1}}, -10, R::Equal, kStrong});
  ASSERT_TRUE(wish.ok());
  struct Step {
    double target, x, y;
  };
  // The required rows are x >= 5 and y = x + 10. Targets 2 and -100 lie below the floor, so x
  // stops at 5 and y at 15. The last step checks that the wish still pulls after having been out
  // of reach.
  for (const Step& step : {Step{2, 5, 15}, Step{30, 30, 40}, Step{-100, 5, 15}, Step{7.5, 7.5, 17.5}}) {
    // setConstant takes the constant of the expression, not the target, hence the minus: a target
    // of 30 means x - 30 = 0.
    ASSERT_TRUE(s.solver.setConstant(*wish, -step.target).ok());
    EXPECT_NEAR(s["x"], step.x, 1e-9) << step.target;
    EXPECT_NEAR(s["y"], step.y, 1e-9) << step.target;
  }
}

TEST(ConstraintSolverTest, ConstantChangesThatBreakRequiredRowsAreRefused) {
  System s;
  auto pin = s.add({{{"x", 1}}, -10, R::Equal, kReq});
  auto again = s.add({{{"x", 1}}, -10, R::Equal, kReq});  // redundant
  auto ceiling = s.add({{{"x", 1}, {"y", -1}}, 0, R::LessOrEqual, kReq});
  auto wantY = s.add({{{"y", 1}}, -15, R::Equal, kWeak});
  ASSERT_TRUE(pin.ok() && again.ok() && ceiling.ok() && wantY.ok());
  // The new constant would ask for x = 20 while pin still demands 10. The refusal must leave the
  // old value in force.
  EXPECT_FALSE(s.solver.setConstant(*again, -20).ok());
  EXPECT_NEAR(s["x"], 10, 1e-9);
  // x - y <= 0 becomes x - y + 30 <= 0: y must reach 40, fine as y is free.
  ASSERT_TRUE(s.solver.setConstant(*ceiling, 30).ok());
  // The weak wish for 15 gives way to the required row: x is 10, so y >= 40.
  EXPECT_NEAR(s["y"], 40, 1e-9);
  // Pinning y below x + 30 now contradicts the ceiling.
  auto pinY = s.add({{{"y", 1}}, -40, R::Equal, kReq});
  ASSERT_TRUE(pinY.ok());
  EXPECT_FALSE(s.solver.setConstant(*pinY, -20).ok());
  EXPECT_NEAR(s["y"], 40, 1e-9);
  EXPECT_NEAR(s["x"], 10, 1e-9);
  // 55 is above the 40 the ceiling row asks for, so this change is accepted, which also shows that
  // the refusal before it did no damage.
  ASSERT_TRUE(s.solver.setConstant(*pinY, -55).ok());
  EXPECT_NEAR(s["y"], 55, 1e-9);
}

// Random chains of required gaps with weighted wishes: changing constants
// in place must reach as good a solution as building the final system anew.
TEST(ConstraintSolverTest, IncrementalChangesMatchSolvingFromScratch) {
  // A fixed seed repeats the same systems on a later run, so the round number in a failure is
  // enough to find it again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> target(-50, 150), gap(0, 20);
  constexpr int kVars = 12;
  for (int round = 0; round < 20; ++round) {
    std::vector<double> targets(kVars), gaps(kVars - 1), weights(kVars);
    for (int i = 0; i < kVars; ++i) {
      targets[i] = target(rng);
      // Unequal weights, from 1 to 5.07 times kStrong, make it matter which wish gives way when
      // the gaps force a choice.
      weights[i] = strength::kStrong * (1 + 0.37 * i);
    }
    for (auto& g : gaps) g = gap(rng);
    // Reads targets by reference, so the call made after the changes builds the final system. It
    // returns nothing because the ASSERT macros inside need a void function.
    auto build = [&](ConstraintSolver& solver, std::vector<SolverVariable>& v, std::vector<SolverConstraintId>& wish) {
      v.clear();
      wish.clear();
      for (int i = 0; i < kVars; ++i) v.push_back(solver.addVariable());
      for (int i = 0; i + 1 < kVars; ++i) {
        SolverExpression e;
        // Says v[i + 1] - v[i] - gap >= 0, so neighbours stay at least the gap apart.
        e.add(v[i + 1]).add(v[i], -1).constant = -gaps[i];
        ASSERT_TRUE(solver.addConstraint(e, R::GreaterOrEqual, kReq).ok());
      }
      SolverExpression lo;
      // Holds the first variable at 0 or above. As the gaps are not negative, the rest of the
      // chain stays there too, and negative targets cannot be met.
      lo.add(v[0]);
      ASSERT_TRUE(solver.addConstraint(lo, R::GreaterOrEqual, kReq).ok());
      for (int i = 0; i < kVars; ++i) {
        SolverExpression e;
        e.add(v[i]).constant = -targets[i];
        auto id = solver.addConstraint(e, R::Equal, weights[i]);
        ASSERT_TRUE(id.ok());
        wish.push_back(*id);
      }
    };
    ConstraintSolver incremental;
    std::vector<SolverVariable> vi;
    std::vector<SolverConstraintId> wi;
    build(incremental, vi, wi);
    for (int change = 0; change < 5; ++change) {
      int i = static_cast<int>(rng() % kVars);
      // The array is updated along with the solver, since both the second build and the cost read
      // the targets from it.
      targets[i] = target(rng);
      ASSERT_TRUE(incremental.setConstant(wi[i], -targets[i]).ok());
    }
    ConstraintSolver scratch;
    std::vector<SolverVariable> vs;
    std::vector<SolverConstraintId> ws;
    build(scratch, vs, ws);
    // The weighted sum of the misses. Comparing costs instead of single values lets two different
    // solutions pass when they are equally good.
    auto cost = [&](const ConstraintSolver& solver, const std::vector<SolverVariable>& v) {
      double sum = 0;
      for (int i = 0; i < kVars; ++i) sum += weights[i] * std::abs(solver.value(v[i]) - targets[i]);
      return sum;
    };
    // Checked apart from the cost, because a solution that broke the gaps could look cheaper than
    // a valid one.
    for (int i = 0; i + 1 < kVars; ++i) EXPECT_GE(incremental.value(vi[i + 1]) - incremental.value(vi[i]), gaps[i] - 1e-6);
    EXPECT_NEAR(cost(incremental, vi), cost(scratch, vs), 1e-3 * strength::kStrong) << "round " << round;
  }
}

TEST(ConstraintSolverTest, PrioritiesMapOntoIncreasingStrengths) {
  EXPECT_EQ(strength::fromPriority(1000), strength::kRequired);
  EXPECT_EQ(strength::fromPriority(1), strength::kWeak);
  // Starting at 0 also demands that the lowest priority have a positive strength.
  double previous = 0;
  for (int p = 1; p < 1000; ++p) {
    double s = strength::fromPriority(p);
    EXPECT_GT(s, previous) << p;
    EXPECT_LT(s, strength::kRequired) << p;
    previous = s;
  }
  // For equal misses, a thousand wishes at 250 together still weigh less than a single one at 750.
  EXPECT_GT(strength::fromPriority(750) / strength::fromPriority(250), 1000);
}

}  // namespace
}  // namespace gp
