/*
 * Does the arithmetic on one linear equation, a constant plus cells sorted by symbol. Substitution
 * and the two-symbol solveFor() build on the insert() methods, which drop cancelled cells, so an
 * absent cell reads as a coefficient of zero.
 */
#include "platform/ui/SolverRow.h"

namespace gp::solver {

void SolverRow::insert(Symbol s, double coefficient) {
  auto it = cells_.lowerBound(s);
  if (it != cells_.end() && it->first == s) {
    it->second += coefficient;
    if (nearZero(it->second)) cells_.erase(it);
  } else if (!nearZero(coefficient)) {
    // lowerBound() gave the sorted place, so this raw insert keeps the order that the merge below
    // depends on.
    cells_.raw().insert(it, {s, coefficient});
  }
}

void SolverRow::insert(const SolverRow& other, double coefficient) {
  constant_ += other.constant_ * coefficient;
  if (other.cells_.empty()) return;
  if (other.cells_.size() <= 2) {
    for (const auto& [s, c] : other.cells_) insert(s, c * coefficient);
    return;
  }
  // Both sides are sorted: merge instead of inserting one by one.
  auto& mine = cells_.raw();
  std::vector<std::pair<Symbol, double>> merged;
  merged.reserve(mine.size() + other.cells_.size());
  auto a = mine.begin();
  auto b = other.cells_.begin();
  while (a != mine.end() || b != other.cells_.end()) {
    if (b == other.cells_.end() || (a != mine.end() && a->first < b->first)) {
      merged.push_back(*a++);
    } else if (a == mine.end() || b->first < a->first) {
      double v = b->second * coefficient;
      if (!nearZero(v)) merged.emplace_back(b->first, v);
      ++b;
    } else {
      double v = a->second + b->second * coefficient;
      if (!nearZero(v)) merged.emplace_back(a->first, v);
      ++a;
      ++b;
    }
  }
  mine.swap(merged);
}

void SolverRow::reverseSign() {
  constant_ = -constant_;
  for (auto& cell : cells_) cell.second = -cell.second;
}

void SolverRow::solveFor(Symbol s) {
  auto it = cells_.find(s);
  // Moves s to the other side and divides: 0 = 10 + 2x - 4y gives k = -0.5 and x = -5 + 2y.
  double k = -1.0 / it->second;
  cells_.erase(it);
  constant_ *= k;
  for (auto& cell : cells_) cell.second *= k;
}

void SolverRow::solveFor(Symbol lhs, Symbol rhs) {
  // a = 6 - 2b becomes 0 = 6 - 2b - a, and solving for b gives b = 3 - 0.5a.
  insert(lhs, -1.0);
  solveFor(rhs);
}

double SolverRow::coefficientFor(Symbol s) const {
  auto it = cells_.find(s);
  return it == cells_.end() ? 0.0 : it->second;
}

void SolverRow::substitute(Symbol s, const SolverRow& row) {
  auto it = cells_.find(s);
  if (it == cells_.end()) return;
  double c = it->second;
  // The old cell goes first, since `row` takes its place: 4 + 2s with s = 3 - t becomes 10 - 2t.
  cells_.erase(it);
  insert(row, c);
}

}  // namespace gp::solver
