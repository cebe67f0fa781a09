#pragma once
// The alert that tells the user a recorded combination cannot be a hot key
// because something else holds it (another application, or this app's other
// action), and which combination the action keeps.
#include <optional>

#include "app/core/AlertPresenter.h"
#include "app/core/HotKeyAction.h"

namespace gp {

class AppSettings;
class KeyNames;

struct HotKeyRefusal {
  HotKeyAction action;                 // the action the user recorded for
  HotKeyCombo refused;                 // what the user recorded
  std::optional<HotKeyCombo> kept;     // what the action keeps (none: no hot key)
  std::optional<HotKeyAction> heldBy;  // this app's other action holds it; none: another application
};

AlertContent refusalAlert(const HotKeyRefusal& refusal, const AppSettings& settings, const KeyNames& keys);

}  // namespace gp
