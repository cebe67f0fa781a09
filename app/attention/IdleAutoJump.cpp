/*
 * Decides in two stages whether to bring a waiting session forward. maybeIdleAutoJump filters on
 * the reading at hand and asks for a fresh one; freshReading receives the answer and decide
 * repeats the checks on it before jumping. Both stages share visited_, which limits a spell to one
 * jump per session, while the origin and the pending return live in the cycle's walk, where
 * maybeAutoReturn picks them up once nobody waits.
 */
#include "app/attention/IdleAutoJump.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/attention/AttentionCycle.h"
#include "app/attention/HomeTracker.h"
#include "app/attention/JumpController.h"
#include "app/attention/JumpPool.h"
#include "app/attention/OriginSnapshots.h"
#include "app/core/ShellServices.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/IdleTime.h"

namespace gp {

IdleAutoJump::IdleAutoJump(Parts parts) : p_(std::move(parts)), startedAt_(p_.clock.now()) {}

double IdleAutoJump::sinceStart(double idle) const {
  // A clock set back since the start reads as no idle time at all.
  const double since = std::max(0.0, p_.clock.now() - startedAt_);
  // With 600 s without input but a start 20 s ago, the result is 20.
  return std::min(idle, since);
}

double IdleAutoJump::threshold() const {
  const double chosen = static_cast<double>(p_.settings.idleAutoJumpSeconds());
  // 0 visits each waiting session at once, idle or not: the user's choice.
  return chosen > 0 ? std::max(chosen, kQuietAfterInput) : 0;
}

std::optional<SessionRow> IdleAutoJump::nextTarget(const std::vector<SessionRow>& rows) {
  const std::vector<SessionRow> pool = firstPool(rows, attentionOrder(p_.settings.jumpPriority()));
  std::set<std::string> inPool;
  for (const SessionRow& row : pool) inPool.insert(row.id());
  // A session that leaves the pool and comes back within the same spell can therefore be jumped to
  // again.
  std::erase_if(visited_, [&](const std::string& id) { return !inPool.contains(id); });
  for (const SessionRow& row : pool) {
    if (!visited_.contains(row.id())) return row;
  }
  return std::nullopt;
}

std::optional<SessionRow> IdleAutoJump::maybeIdleAutoJump(const std::vector<SessionRow>& rows) {
  JumpWalk& walk = p_.cycle.walk();
  // Without a reading of the user's input the jump stays off: it would
  // otherwise take the user for always active, or always away.
  if (!p_.settings.idleAutoJump() || !p_.idle.available()) {
    visited_.clear();
    walk.pendingAutoReturn = false;
    return std::nullopt;
  }
  const double idle = sinceStart(p_.idle.secondsSinceLastInput());
  const std::optional<SessionRow> target = nextTarget(rows);
  if (p_.environment.has("GP_DEBUG")) {
    char line[96];
    std::snprintf(line, sizeof line, "idleJump idle=%.1f thr=%.0f target=", idle,
                  static_cast<double>(p_.settings.idleAutoJumpSeconds()));
    p_.log.log("GP", std::string(line) + (target ? target->id() : "nil") +
                         " latched=" + std::to_string(visited_.size()));
  }
  if (idle < threshold()) {
    visited_.clear();  // the user is active: the next spell starts over
    return std::nullopt;
  }
  if (!target) return std::nullopt;
  rows_ = rows;
  if (awaiting_) return std::nullopt;  // the answer on its way decides, on these rows
  awaiting_ = true;
  // The answer may come before readFresh returns or later. This flag tells freshReading which: a
  // jump made inside the call travels through decidedNow_ to the return below, a later one goes to
  // laterJump_, so the caller hears of it once.
  deciding_ = true;
  decidedNow_.reset();
  p_.idle.readFresh(weak_.bind([](IdleAutoJump& self, std::optional<double> fresh) { self.freshReading(fresh); }));
  deciding_ = false;
  return std::exchange(decidedNow_, std::nullopt);
}

void IdleAutoJump::freshReading(std::optional<double> fresh) {
  // Cleared even when the reading failed, so the next publish can ask again.
  awaiting_ = false;
  std::optional<SessionRow> jumped = decide(fresh);
  rows_.clear();
  if (!jumped) return;
  if (deciding_)
    decidedNow_ = std::move(jumped);
  else if (laterJump_)
    laterJump_(*jumped);
}

std::optional<SessionRow> IdleAutoJump::decide(std::optional<double> fresh) {
  // The feature may have been turned off while the desktop was asked.
  if (!fresh || !p_.settings.idleAutoJump()) return std::nullopt;
  const double idle = sinceStart(*fresh);
  if (idle < threshold()) {
    visited_.clear();
    return std::nullopt;
  }
  // Chosen anew because the rows may have changed while the answer was on its way; the earlier
  // target may no longer wait.
  const std::optional<SessionRow> target = nextTarget(rows_);
  if (!target) return std::nullopt;
  // Marked before the jump is made, so the next publish moves on: with A and B waiting, the first
  // decision takes A and the second B.
  visited_.insert(target->id());
  if (p_.jumps.frontmostIsSession(*target)) return std::nullopt;
  JumpWalk& walk = p_.cycle.walk();
  // Only the first jump of a series sets the origin. A later one could otherwise record the
  // session that the previous jump brought forward.
  if (!walk.pendingAutoReturn) {
    auto origin = p_.home.homeApp() ? p_.home.homeApp() : p_.origins.captureJumpOrigin();
    if (origin) {
      walk.origin = std::move(origin);
      walk.pendingAutoReturn = true;
    }
  }
  if (p_.shell.isPopoverShown()) p_.shell.togglePopover();
  char why[64];
  std::snprintf(why, sizeof why, "idle %.0f s", idle);
  p_.jumps.focusAutomatically(*target, why);
  return target;
}

void IdleAutoJump::maybeAutoReturn(const std::vector<SessionRow>& rows) {
  JumpWalk& walk = p_.cycle.walk();
  if (!walk.pendingAutoReturn || !walk.origin) return;
  for (const SessionRow& row : rows) {
    // A single session still waiting holds the return back, and the pending flag stays set for a
    // later publish.
    if (needsUser(row.status)) return;
  }
  // Cleared first, so one series of jumps leads to one return.
  walk.pendingAutoReturn = false;
  p_.cycle.returnToOrigin();
}

}  // namespace gp
