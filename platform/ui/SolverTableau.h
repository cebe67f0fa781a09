#pragma once
// The implementation behind ConstraintSolver: a tableau of rows keyed by
// their basic symbol, an objective row, and a record of every constraint so
// that the whole tableau can be rebuilt after a refused change.
#include <memory>
#include <vector>

#include "platform/ui/ConstraintSolver.h"
#include "platform/ui/SolverRow.h"

namespace gp::solver {

class SolverTableau {
 public:
  SolverVariable addVariable();
  Expected<SolverConstraintId> addConstraint(const SolverExpression& e, SolverRelation op, double strength);
  bool removeConstraint(SolverConstraintId id);
  bool hasConstraint(SolverConstraintId id) const;
  Expected<void> setConstant(SolverConstraintId id, double constant);
  double value(SolverVariable v) const;
  size_t constraintCount() const { return liveConstraints_; }
  size_t rowCount() const { return rows_.size(); }

 private:
  struct Tag {
    Symbol marker;
    Symbol other;
  };
  struct Record {
    SolverExpression expression;
    SolverRelation op = SolverRelation::Equal;
    double strength = 0;
    Tag tag;
    bool live = false;
  };
  using Rows = SortedVectorMap<Symbol, SolverRow>;

  Symbol newSymbol(SymbolKind kind) { return Symbol{nextSymbol_++, kind}; }
  bool isRequired(const Record& r) const { return r.strength >= strength::kRequired; }
  enum class Outcome { Installed, RefusedUnchanged, RefusedChanged };
  // Adds the record's equation; a required one that cannot hold is refused.
  Outcome install(Record& r);
  SolverRow createRow(Record& r);
  static Symbol chooseSubject(const SolverRow& row, const Tag& tag);
  static bool allDummies(const SolverRow& row);
  bool addWithArtificialVariable(const SolverRow& row);
  bool optimize(const SolverRow& objective);
  bool dualOptimize();
  void pivot(Symbol leaving, Symbol entering);
  void substitute(Symbol s, const SolverRow& row);
  Rows::iterator markerLeavingRow(Symbol marker);
  void removeMarkerEffects(Symbol marker, double strength);
  // Moves the constant of a constraint by `delta` through its marker.
  void shiftMarker(const Record& r, double delta);
  bool dummyRowsHold() const;
  void uninstall(Record& r);
  void rebuild();

  std::vector<Symbol> variableSymbols_{Symbol{}};  // by variable id; 0 unused
  std::vector<Record> records_{Record{}};          // by constraint id; 0 unused
  size_t liveConstraints_ = 0;
  Rows rows_;
  SolverRow objective_;
  std::unique_ptr<SolverRow> artificial_;
  std::vector<Symbol> infeasible_;
  uint32_t nextSymbol_ = 1;
};

}  // namespace gp::solver
