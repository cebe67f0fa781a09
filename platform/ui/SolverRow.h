#pragma once
// One row of the simplex tableau: basic = constant + Σ coefficient · symbol.
// Symbols are numbered in creation order and kept sorted by number.
#include <cstdint>

#include "platform/ui/SortedVectorMap.h"

namespace gp::solver {

// The single tolerance of the solver: smaller magnitudes count as zero.
inline constexpr double kEpsilon = 1e-8;
inline bool nearZero(double v) { return v < 0 ? -v < kEpsilon : v < kEpsilon; }

enum class SymbolKind : uint8_t { Invalid, External, Slack, Error, Dummy };

struct Symbol {
  uint32_t id = 0;
  SymbolKind kind = SymbolKind::Invalid;

  bool valid() const { return kind != SymbolKind::Invalid; }
  // Slack and error symbols may enter the basis to restore feasibility.
  bool pivotable() const { return kind == SymbolKind::Slack || kind == SymbolKind::Error; }
  bool operator==(const Symbol& o) const { return id == o.id; }
  bool operator<(const Symbol& o) const { return id < o.id; }
};

class SolverRow {
 public:
  SolverRow() = default;
  explicit SolverRow(double constant) : constant_(constant) {}

  double constant() const { return constant_; }
  const SortedVectorMap<Symbol, double>& cells() const { return cells_; }
  double add(double value) { return constant_ += value; }

  // Adds coefficient · symbol, dropping the cell when it cancels out.
  void insert(Symbol s, double coefficient);
  // Adds coefficient · other (its constant included).
  void insert(const SolverRow& other, double coefficient);
  void remove(Symbol s) { cells_.erase(s); }
  void reverseSign();
  // Rewrites 0 = this row as s = …; s must be in the row.
  void solveFor(Symbol s);
  // Rewrites lhs = this row as rhs = …; rhs must be in the row.
  void solveFor(Symbol lhs, Symbol rhs);
  double coefficientFor(Symbol s) const;
  // Replaces s by `row` when s appears here.
  void substitute(Symbol s, const SolverRow& row);

 private:
  double constant_ = 0;
  SortedVectorMap<Symbol, double> cells_;
};

}  // namespace gp::solver
