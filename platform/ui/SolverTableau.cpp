/*
 * Solves linear constraints incrementally with the simplex method. Adding one turns it into a row
 * over the symbols outside the basis, picks a symbol to solve for, and lets optimize() lower the
 * objective, which sums the weighted errors of the non-required constraints. Changing a constant
 * shifts the rows through the constraint's marker and repairs negative ones with dualOptimize(),
 * fed by infeasible_. Removing one takes its error costs out of the objective, then its marker's
 * row out of the tableau. When a step cannot be undone in place, rebuild() starts over from the
 * live records.
 */
#include "platform/ui/SolverTableau.h"

#include <limits>

namespace gp::solver {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The marker's coefficient in the constraint's own equation, before any
// sign change: how a change of the expression's constant moves the marker.
double markerCoefficient(SolverRelation op, bool required) {
  switch (op) {
    case SolverRelation::LessOrEqual: return 1;
    case SolverRelation::GreaterOrEqual: return -1;
    // These signs must match the ones createRow() gives the markers: a non-required equality is
    // marked by its `plus` error, inserted with -1.
    case SolverRelation::Equal: return required ? 1 : -1;
  }
  return 1;
}
}  // namespace

SolverVariable SolverTableau::addVariable() {
  variableSymbols_.push_back(newSymbol(SymbolKind::External));
  return SolverVariable{static_cast<uint32_t>(variableSymbols_.size() - 1)};
}

double SolverTableau::value(SolverVariable v) const {
  if (v.id == 0 || v.id >= variableSymbols_.size()) return 0;
  auto it = rows_.find(variableSymbols_[v.id]);
  // A symbol outside the basis is zero by definition, so a variable without a row, such as one no
  // constraint has used yet, reads as 0.
  return it == rows_.end() ? 0.0 : it->second.constant();
}

bool SolverTableau::hasConstraint(SolverConstraintId id) const {
  return id > 0 && id < records_.size() && records_[id].live;
}

Expected<SolverConstraintId> SolverTableau::addConstraint(const SolverExpression& e, SolverRelation op,
                                                          double strength) {
  for (const auto& t : e.terms) {
    if (t.variable.id == 0 || t.variable.id >= variableSymbols_.size()) return makeError("unknown variable");
  }
  Record rec;
  rec.expression = e;
  rec.op = op;
  // A negative weight would make the objective fall as the error grows, so it counts as 0.
  rec.strength = strength < 0 ? 0 : strength;
  records_.push_back(std::move(rec));
  auto id = static_cast<SolverConstraintId>(records_.size() - 1);
  Record& r = records_.back();
  Outcome outcome = install(r);
  if (outcome != Outcome::Installed) {
    // A refusal found before the tableau changed leaves it as it was;
    // anything later is undone by building the tableau again without it.
    if (outcome == Outcome::RefusedChanged) rebuild();
    return makeError("the required constraint contradicts the others");
  }
  // Set only after install() succeeds: rebuild() skips records that are not live, which is how a
  // refused constraint is left out.
  r.live = true;
  ++liveConstraints_;
  return id;
}

SolverTableau::Outcome SolverTableau::install(Record& r) {
  r.tag = {};
  SolverRow row = createRow(r);
  Symbol subject = chooseSubject(row, r.tag);
  if (!subject.valid() && allDummies(row)) {
    // Only a required equality gets here, and it has touched nothing yet.
    if (!nearZero(row.constant())) return Outcome::RefusedUnchanged;
    // The constant is zero, so the equality repeats what others already require. Its dummy becomes
    // basic, which lets setConstant() notice if the constants later disagree.
    subject = r.tag.marker;
  }
  if (!subject.valid()) {
    if (!addWithArtificialVariable(row)) return Outcome::RefusedChanged;
  } else {
    // The row must be solved before it is substituted elsewhere, and is stored last so that it is
    // not substituted into itself.
    row.solveFor(subject);
    substitute(subject, row);
    rows_.insertOrAssign(subject, std::move(row));
  }
  return optimize(objective_) ? Outcome::Installed : Outcome::RefusedChanged;
}

SolverRow SolverTableau::createRow(Record& r) {
  const SolverExpression& e = r.expression;
  SolverRow row(e.constant);
  for (const auto& t : e.terms) {
    if (nearZero(t.coefficient)) continue;
    Symbol s = variableSymbols_[t.variable.id];
    // Rows may mention only symbols outside the basis, so a basic variable is replaced by its own
    // row.
    auto basic = rows_.find(s);
    if (basic != rows_.end())
      row.insert(basic->second, t.coefficient);
    else
      row.insert(s, t.coefficient);
  }
  bool required = isRequired(r);
  switch (r.op) {
    case SolverRelation::LessOrEqual:
    case SolverRelation::GreaterOrEqual: {
      double k = r.op == SolverRelation::LessOrEqual ? 1.0 : -1.0;
      Symbol slack = newSymbol(SymbolKind::Slack);
      r.tag.marker = slack;
      // The slack turns the inequality into an equation: e <= 0 becomes e + slack = 0, and e >= 0
      // becomes e - slack = 0, with the slack at least zero.
      row.insert(slack, k);
      if (!required) {
        Symbol error = newSymbol(SymbolKind::Error);
        r.tag.other = error;
        // The error has the opposite sign and absorbs a violation at a cost: for x - 100 <= 0 at x
        // = 130, slack 0 and error 30 balance the row, and the objective pays 30 times the
        // strength.
        row.insert(error, -k);
        objective_.insert(error, r.strength);
      }
      break;
    }
    case SolverRelation::Equal:
      if (required) {
        Symbol dummy = newSymbol(SymbolKind::Dummy);
        r.tag.marker = dummy;
        row.insert(dummy, 1.0);
      } else {
        Symbol plus = newSymbol(SymbolKind::Error);
        Symbol minus = newSymbol(SymbolKind::Error);
        r.tag.marker = plus;
        r.tag.other = minus;
        // `plus` takes up an excess and `minus` a shortfall: an expression worth 30 gives plus =
        // 30, one worth -20 gives minus = 20. Both cost the same.
        row.insert(plus, -1.0);
        row.insert(minus, 1.0);
        objective_.insert(plus, r.strength);
        objective_.insert(minus, r.strength);
      }
      break;
  }
  // chooseSubject() and the artificial variable both rely on a constant that is not negative.
  if (row.constant() < 0) row.reverseSign();
  return row;
}

// An external symbol is preferred because it may take any sign. Otherwise a slack or error needs a
// negative coefficient, so that solving for it yields a value of at least zero: 0 = 5 - s gives s
// = 5.
Symbol SolverTableau::chooseSubject(const SolverRow& row, const Tag& tag) {
  for (const auto& [s, c] : row.cells())
    if (s.kind == SymbolKind::External) return s;
  if (tag.marker.pivotable() && row.coefficientFor(tag.marker) < 0) return tag.marker;
  if (tag.other.pivotable() && row.coefficientFor(tag.other) < 0) return tag.other;
  return {};
}

bool SolverTableau::allDummies(const SolverRow& row) {
  for (const auto& [s, c] : row.cells())
    if (s.kind != SymbolKind::Dummy) return false;
  return true;
}

// Makes a temporary symbol basic with the row as its value, then minimizes that value. If it
// reaches zero the equation can hold together with the others; if not, the caller refuses the
// constraint.
bool SolverTableau::addWithArtificialVariable(const SolverRow& row) {
  Symbol art = newSymbol(SymbolKind::Slack);
  rows_.insertOrAssign(art, row);
  // Kept in a member so that substitute() rewrites it along with the other rows while optimize()
  // reads it.
  artificial_ = std::make_unique<SolverRow>(row);
  bool bounded = optimize(*artificial_);
  bool success = bounded && nearZero(artificial_->constant());
  artificial_.reset();
  auto it = rows_.find(art);
  if (it != rows_.end()) {
    SolverRow r = std::move(it->second);
    rows_.erase(it);
    if (r.cells().empty()) return success;
    // The temporary symbol is still basic, so it is exchanged for a slack or error before it can
    // be dropped.
    Symbol entering;
    for (const auto& [s, c] : r.cells()) {
      if (s.pivotable()) {
        entering = s;
        break;
      }
    }
    if (!entering.valid()) return false;
    r.solveFor(art, entering);
    substitute(entering, r);
    rows_.insertOrAssign(entering, std::move(r));
  }
  for (auto& [basic, r] : rows_) r.remove(art);
  objective_.remove(art);
  return success;
}

// `objective` must be objective_ or *artificial_, not a copy: each pivot rewrites it through
// substitute(), and the loop ends when no negative coefficient is left in it.
bool SolverTableau::optimize(const SolverRow& objective) {
  for (;;) {
    // Smallest-numbered candidates on both sides (Bland's rule): no cycling.
    Symbol entering;
    for (const auto& [s, c] : objective.cells()) {
      if (s.kind != SymbolKind::Dummy && c < 0) {
        entering = s;
        break;
      }
    }
    if (!entering.valid()) return true;
    double best = kInfinity;
    Symbol leaving;
    for (const auto& [basic, row] : rows_) {
      if (basic.kind == SymbolKind::External) continue;
      double a = row.coefficientFor(entering);
      if (a < 0) {
        // The entering symbol may grow only until the first restricted row reaches zero: with a =
        // 10 - 2e and b = 6 - 3e the ratios are 5 and 2, so b leaves. External rows set no limit,
        // as they may go negative.
        double ratio = -row.constant() / a;
        if (ratio < best) {
          best = ratio;
          leaving = basic;
        }
      }
    }
    if (!leaving.valid()) return false;  // unbounded
    pivot(leaving, entering);
  }
}

// Restores rows whose constants went negative while keeping the objective optimal. It returns
// false when a negative row has no symbol that could raise it.
bool SolverTableau::dualOptimize() {
  while (!infeasible_.empty()) {
    Symbol leaving = infeasible_.back();
    infeasible_.pop_back();
    auto it = rows_.find(leaving);
    // Entries can be stale: an earlier pivot may have taken the symbol out of the basis or already
    // repaired its row.
    if (it == rows_.end() || nearZero(it->second.constant()) || it->second.constant() >= 0) continue;
    Symbol entering;
    double best = kInfinity;
    for (const auto& [s, c] : it->second.cells()) {
      if (c > 0 && s.kind != SymbolKind::Dummy) {
        // The smallest ratio keeps the objective's coefficients from going negative. With
        // objective 6s + 2t and row -4 + 3s + 2t the ratios are 2 and 1, so t enters and s keeps a
        // coefficient of 3.
        double ratio = objective_.coefficientFor(s) / c;
        if (ratio < best) {
          best = ratio;
          entering = s;
        }
      }
    }
    if (!entering.valid()) {
      infeasible_.clear();
      return false;
    }
    pivot(leaving, entering);
  }
  return true;
}

void SolverTableau::pivot(Symbol leaving, Symbol entering) {
  auto it = rows_.find(leaving);
  SolverRow row = std::move(it->second);
  // Taken out before the substitution, so the loop in substitute() does not visit the row being
  // solved.
  rows_.erase(it);
  row.solveFor(leaving, entering);
  substitute(entering, row);
  rows_.insertOrAssign(entering, std::move(row));
}

void SolverTableau::substitute(Symbol s, const SolverRow& row) {
  for (auto& [basic, r] : rows_) {
    r.substitute(s, row);
    // Only restricted symbols are queued for dualOptimize(); an external variable may be negative.
    if (basic.kind != SymbolKind::External && r.constant() < 0) infeasible_.push_back(basic);
  }
  objective_.substitute(s, row);
  if (artificial_) artificial_->substitute(s, row);
}

bool SolverTableau::removeConstraint(SolverConstraintId id) {
  if (!hasConstraint(id)) return false;
  Record& r = records_[id];
  // Cleared before uninstall(), which may call rebuild(); a record still live there would be
  // installed again.
  r.live = false;
  --liveConstraints_;
  uninstall(r);
  r.expression = {};  // the record stays as a tombstone; its terms are not needed
  return true;
}

void SolverTableau::uninstall(Record& r) {
  // The error costs go first, while the rows still show how each error entered the objective.
  if (r.tag.marker.kind == SymbolKind::Error) removeMarkerEffects(r.tag.marker, r.strength);
  if (r.tag.other.kind == SymbolKind::Error) removeMarkerEffects(r.tag.other, r.strength);
  auto it = rows_.find(r.tag.marker);
  if (it != rows_.end()) {
    rows_.erase(it);
  } else {
    it = markerLeavingRow(r.tag.marker);
    if (it == rows_.end()) {
      rebuild();  // the marker is nowhere: the tableau lost track; start over
      return;
    }
    Symbol leaving = it->first;
    SolverRow row = std::move(it->second);
    rows_.erase(it);
    row.solveFor(leaving, r.tag.marker);
    // The solved row is substituted but not stored, so the constraint's equation disappears with
    // its marker.
    substitute(r.tag.marker, row);
  }
  if (!optimize(objective_)) rebuild();
}

void SolverTableau::removeMarkerEffects(Symbol marker, double strength) {
  auto it = rows_.find(marker);
  // A basic error sits in the objective as its whole row times the strength, so that much is
  // subtracted; otherwise only its own cell is.
  if (it != rows_.end())
    objective_.insert(it->second, -strength);
  else
    objective_.insert(marker, -strength);
}

// Picks the row to exchange with the marker so that the other restricted rows stay feasible.
// Negative coefficients come first, by smallest ratio, then positive ones; an external row is the
// last resort. In the second case the marker may come out negative, which is harmless because its
// row is discarded.
SolverTableau::Rows::iterator SolverTableau::markerLeavingRow(Symbol marker) {
  double r1 = kInfinity, r2 = kInfinity;
  auto first = rows_.end(), second = rows_.end(), third = rows_.end();
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    double c = it->second.coefficientFor(marker);
    if (c == 0) continue;
    if (it->first.kind == SymbolKind::External) {
      third = it;
    } else if (c < 0) {
      double ratio = -it->second.constant() / c;
      if (ratio < r1) {
        r1 = ratio;
        first = it;
      }
    } else {
      double ratio = it->second.constant() / c;
      if (ratio < r2) {
        r2 = ratio;
        second = it;
      }
    }
  }
  if (first != rows_.end()) return first;
  if (second != rows_.end()) return second;
  return third;
}

Expected<void> SolverTableau::setConstant(SolverConstraintId id, double constant) {
  if (!hasConstraint(id)) return makeError("no such constraint");
  Record& r = records_[id];
  double old = r.expression.constant;
  double delta = constant - old;
  if (delta == 0) return {};
  shiftMarker(r, delta);
  // A basic dummy must stay at zero. With x = 100 required twice, moving one of them to 120 leaves
  // 20 in a dummy row, and the change is refused.
  if (!dummyRowsHold()) {
    infeasible_.clear();
    shiftMarker(r, -delta);
    infeasible_.clear();
    return makeError("the new constant contradicts a required constraint");
  }
  // rebuild() reads the constant from the record, so it must agree with the shifted rows before
  // any repair.
  r.expression.constant = constant;
  if (!dualOptimize()) {
    // The pivots made so far may have moved the marker, but shifting back through its present
    // place still cancels the change; the rows are then repaired for the old constant.
    shiftMarker(r, -delta);
    r.expression.constant = old;
    if (!dualOptimize()) rebuild();
    return makeError("the new constant contradicts a required constraint");
  }
  return {};
}

void SolverTableau::shiftMarker(const Record& r, double delta) {
  double shift = delta / markerCoefficient(r.op, isRequired(r));
  Symbol m = r.tag.marker;
  auto it = rows_.find(m);
  if (it != rows_.end()) {
    // A basic marker absorbs the whole shift: for x - 100 <= 0, a delta of 5 turns slack = 100 - x
    // into 95 - x.
    if (it->second.add(-shift) < 0) infeasible_.push_back(m);
    return;
  }
  for (auto& [basic, row] : rows_) {
    double a = row.coefficientFor(m);
    if (a == 0) continue;
    // Outside the basis, the marker's shift reaches each row in proportion to its coefficient
    // there.
    if (row.add(a * shift) < 0 && basic.kind != SymbolKind::External) infeasible_.push_back(basic);
  }
}

bool SolverTableau::dummyRowsHold() const {
  for (const auto& [basic, row] : rows_)
    if (basic.kind == SymbolKind::Dummy && !nearZero(row.constant())) return false;
  return true;
}

// Replays the live records in id order. Variables keep their symbols, while markers and errors get
// new ones. The recursion ends because each restart has one live record fewer.
void SolverTableau::rebuild() {
  rows_.clear();
  objective_ = SolverRow();
  artificial_.reset();
  infeasible_.clear();
  for (size_t i = 1; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (!r.live || install(r) == Outcome::Installed) continue;
    // Every live record held together before, so this is numerical
    // trouble: drop the record and start again without it.
    r.live = false;
    --liveConstraints_;
    rebuild();
    return;
  }
}

}  // namespace gp::solver
