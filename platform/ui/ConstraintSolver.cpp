/*
 * Maps layout priorities to solver strengths and forwards the solver's public calls to the
 * SolverTableau it owns, which holds the variables and constraints.
 */
#include "platform/ui/ConstraintSolver.h"

#include <cmath>

#include "platform/ui/SolverTableau.h"

namespace gp {

double strength::fromPriority(double priority) {
  if (priority >= 1000) return kRequired;
  if (priority <= 1) return kWeak;
  // 1 → 10^0 (weak) … 999 → 10^9 (a thousand strong), evenly in the exponent.
  return std::pow(10.0, 9.0 * (priority - 1) / 998.0);
}

ConstraintSolver::ConstraintSolver() : impl_(std::make_unique<solver::SolverTableau>()) {}
// The destructor and moves are defined here because the header just declares SolverTableau, and
// unique_ptr needs the full type to delete it. A moved-from solver has no tableau: assign to it or
// destroy it, but call nothing else on it.
ConstraintSolver::~ConstraintSolver() = default;
ConstraintSolver::ConstraintSolver(ConstraintSolver&&) noexcept = default;
ConstraintSolver& ConstraintSolver::operator=(ConstraintSolver&&) noexcept = default;

SolverVariable ConstraintSolver::addVariable() { return impl_->addVariable(); }

Expected<SolverConstraintId> ConstraintSolver::addConstraint(const SolverExpression& expression,
                                                             SolverRelation relation, double strength) {
  return impl_->addConstraint(expression, relation, strength);
}

bool ConstraintSolver::removeConstraint(SolverConstraintId id) { return impl_->removeConstraint(id); }
bool ConstraintSolver::hasConstraint(SolverConstraintId id) const { return impl_->hasConstraint(id); }

Expected<void> ConstraintSolver::setConstant(SolverConstraintId id, double expressionConstant) {
  return impl_->setConstant(id, expressionConstant);
}

double ConstraintSolver::value(SolverVariable v) const { return impl_->value(v); }
size_t ConstraintSolver::constraintCount() const { return impl_->constraintCount(); }
size_t ConstraintSolver::rowCount() const { return impl_->rowCount(); }

}  // namespace gp
