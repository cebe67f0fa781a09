#include "app/attention/GlobalHotKeys.h"

#include "app/attention/HotKeyDisplay.h"
#include "app/attention/HotKeyRefusal.h"
#include "app/core/AlertPresenter.h"
#include "app/core/GlobalHotKeyCenter.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/KeyNames.h"

namespace gp {
namespace {

constexpr const char* kLogArea = "GP hotkey:";

std::string actionName(HotKeyAction action) {
  return action == HotKeyAction::open ? "open" : "nextAttention";
}

std::string describe(const std::optional<HotKeyCombo>& combo, const KeyNames& keys) {
  return combo ? displayText(*combo, keys) : "none";
}

}  // namespace

GlobalHotKeys::GlobalHotKeys(Parts parts)
    : center_(parts.center),
      store_(parts.defaults),
      settings_(parts.settings),
      alerts_(parts.alerts),
      log_(parts.log),
      keys_(parts.keys ? *parts.keys : usLayoutKeyNames()),
      lateRefusals_(center_.observeLateRefusals([this](HotKeyAction action) { logRefusal(action); })) {}

void GlobalHotKeys::logRefusal(HotKeyAction action) const {
  if (auto stored = store_.load(action)) {
    // The desktop's reason where it gave one at once (a taken combination,
    // no display to take keys from); a refusal that came later is a taken one.
    const std::string why = center_.refusal(action);
    log_.log(kLogArea, displayText(*stored, keys_) + " for " + actionName(action) +
                           (why.empty() ? std::string(" is held elsewhere") : " is refused: " + why) +
                           "; the action has no hot key");
  }
}

bool GlobalHotKeys::isActive(HotKeyAction action) const { return center_.isRegistered(action); }

void GlobalHotKeys::logLaunchRefusals() {
  for (HotKeyAction action : allHotKeyActions) {
    if (!center_.isRegistered(action)) logRefusal(action);
  }
}

std::optional<HotKeyCombo> GlobalHotKeys::rebind(HotKeyAction action,
                                                 const std::optional<HotKeyCombo>& combo) {
  const std::optional<HotKeyCombo> old = store_.load(action);
  center_.rebind(action, combo);
  if (!combo || center_.isRegistered(action)) {
    store_.persist(action, combo);
    observers_.callNow(action, combo);
    return combo;
  }

  // Refused: the old combination stays stored and is registered again (it
  // was released for the attempt).
  center_.rebind(action, old);
  const HotKeyRefusal refusal{action, *combo, old, heldByOtherAction(action, *combo)};
  log_.log(kLogArea, displayText(*combo, keys_) + " for " + actionName(action) + " is held elsewhere; keeping " +
                         describe(old, keys_));
  // The recorder shows the kept combination while the alert is up.
  observers_.callNow(action, old);
  alerts_.runModal(refusalAlert(refusal, settings_, keys_));
  return old;
}

Subscription GlobalHotKeys::suspend() {
  if (suspensions_++ == 0) {
    for (HotKeyAction action : allHotKeyActions)
      if (center_.isRegistered(action)) center_.rebind(action, std::nullopt);
  }
  return Subscription(weak_.bind([](GlobalHotKeys& self) {
    if (--self.suspensions_ > 0) return;
    // What is stored now, which a rebind meanwhile may have changed; one
    // refused at launch gets another chance.
    for (HotKeyAction action : allHotKeyActions) self.center_.rebind(action, self.store_.load(action));
  }));
}

std::optional<HotKeyAction> GlobalHotKeys::heldByOtherAction(HotKeyAction action,
                                                             const HotKeyCombo& combo) const {
  for (HotKeyAction other : allHotKeyActions) {
    if (other != action && center_.isRegistered(other) && store_.load(other) == combo) return other;
  }
  return std::nullopt;
}

}  // namespace gp
