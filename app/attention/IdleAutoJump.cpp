#include "app/attention/IdleAutoJump.h"

#include <algorithm>
#include <cstdio>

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

double IdleAutoJump::idleSeconds() const {
  // A clock set back since the start reads as no idle time at all.
  const double sinceStart = std::max(0.0, p_.clock.now() - startedAt_);
  return std::min(p_.idle.secondsSinceLastInput(), sinceStart);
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
  const double idle = idleSeconds();
  const double threshold = static_cast<double>(p_.settings.idleAutoJumpSeconds());
  const std::vector<SessionRow> pool = firstPool(rows, attentionOrder(p_.settings.jumpPriority()));
  std::set<std::string> inPool;
  for (const SessionRow& row : pool) inPool.insert(row.id());
  std::erase_if(visited_, [&](const std::string& id) { return !inPool.contains(id); });
  const SessionRow* target = nullptr;
  for (const SessionRow& row : pool) {
    if (!visited_.contains(row.id())) {
      target = &row;
      break;
    }
  }
  if (p_.environment.has("GP_DEBUG")) {
    char line[96];
    std::snprintf(line, sizeof line, "idleJump idle=%.1f thr=%.0f target=", idle, threshold);
    p_.log.log("GP", std::string(line) + (target ? target->id() : "nil") +
                         " latched=" + std::to_string(visited_.size()));
  }
  if (idle < threshold) {
    visited_.clear();  // the user is active: the next spell starts over
    return std::nullopt;
  }
  if (!target) return std::nullopt;
  visited_.insert(target->id());
  if (p_.jumps.frontmostIsSession(*target)) return std::nullopt;
  if (!walk.pendingAutoReturn) {
    auto origin = p_.home.homeApp() ? p_.home.homeApp() : p_.origins.captureJumpOrigin();
    if (origin) {
      walk.origin = std::move(origin);
      walk.pendingAutoReturn = true;
    }
  }
  if (p_.shell.isPopoverShown()) p_.shell.togglePopover();
  const SessionRow chosen = *target;
  char why[64];
  std::snprintf(why, sizeof why, "idle %.0f s", idle);
  p_.jumps.focusAutomatically(chosen, why);
  return chosen;
}

void IdleAutoJump::maybeAutoReturn(const std::vector<SessionRow>& rows) {
  JumpWalk& walk = p_.cycle.walk();
  if (!walk.pendingAutoReturn || !walk.origin) return;
  for (const SessionRow& row : rows) {
    if (needsUser(row.status)) return;
  }
  walk.pendingAutoReturn = false;
  p_.cycle.returnToOrigin();
}

}  // namespace gp
