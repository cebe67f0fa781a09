#pragma once
// A small incremental Cassowary solver: linear equalities and inequalities
// over real variables, each required or preferred with a strength. Adding or
// removing a constraint, or changing one's constant, re-solves from the
// current solution instead of starting over.
//
// Strength is one number built from three tiers (strong, medium, weak), each
// a thousand times the next; required constraints must hold and are never
// traded against preferred ones.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

namespace solver {
class SolverTableau;
}

struct SolverVariable {
  uint32_t id = 0;  // 0: none
  bool valid() const { return id != 0; }
  bool operator==(const SolverVariable&) const = default;
};

struct SolverTerm {
  SolverVariable variable;
  double coefficient = 1;
};

// Σ coefficient · variable + constant.
struct SolverExpression {
  std::vector<SolverTerm> terms;
  double constant = 0;

  SolverExpression& add(SolverVariable v, double coefficient = 1) {
    terms.push_back({v, coefficient});
    return *this;
  }
  SolverExpression& add(const SolverExpression& e, double k = 1) {
    for (const auto& t : e.terms) terms.push_back({t.variable, t.coefficient * k});
    constant += e.constant * k;
    return *this;
  }
};

enum class SolverRelation { LessOrEqual, Equal, GreaterOrEqual };

using SolverConstraintId = uint32_t;

namespace strength {
constexpr double make(double strong, double medium, double weak, double weight = 1) {
  auto clip = [](double v) { return v < 0 ? 0.0 : v > 1000 ? 1000.0 : v; };
  return clip(strong * weight) * 1e6 + clip(medium * weight) * 1e3 + clip(weak * weight);
}
inline constexpr double kRequired = make(1000, 1000, 1000);
inline constexpr double kStrong = make(1, 0, 0);
inline constexpr double kMedium = make(0, 1, 0);
inline constexpr double kWeak = make(0, 0, 1);

// Layout priorities 1…999 spread evenly over the three tiers on a
// logarithmic scale (1 is weak, about 334 medium, about 667 strong, 999 just
// under a thousand strong), so every step up in priority is stronger;
// 1000 and above are required.
double fromPriority(double priority);
}  // namespace strength

class ConstraintSolver {
 public:
  ConstraintSolver();
  ~ConstraintSolver();
  ConstraintSolver(ConstraintSolver&&) noexcept;
  ConstraintSolver& operator=(ConstraintSolver&&) noexcept;
  ConstraintSolver(const ConstraintSolver&) = delete;
  ConstraintSolver& operator=(const ConstraintSolver&) = delete;

  SolverVariable addVariable();

  // Adds `expression relation 0`. A required constraint that contradicts
  // the required ones already present is refused and changes nothing.
  Expected<SolverConstraintId> addConstraint(const SolverExpression& expression, SolverRelation relation,
                                             double strength);
  bool removeConstraint(SolverConstraintId id);
  bool hasConstraint(SolverConstraintId id) const;
  // Replaces the constant of a constraint's expression and re-solves
  // incrementally. Refused, changing nothing, when the new value would break
  // a required constraint.
  Expected<void> setConstant(SolverConstraintId id, double expressionConstant);

  double value(SolverVariable v) const;
  size_t constraintCount() const;
  size_t rowCount() const;  // the size of the tableau, for tests and benchmarks

 private:
  std::unique_ptr<solver::SolverTableau> impl_;
};

}  // namespace gp
