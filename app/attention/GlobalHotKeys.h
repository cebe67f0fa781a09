#pragma once
// The user's two hot keys as the rest of the app changes them: the stored
// combinations (HotKeyStore) and their registrations (the app core's one
// GlobalHotKeyCenter, which the start-up sequence binds to the actions:
// `open` toggles the popover, `nextAttention` asks the attention services to
// visit the next session that needs the user).
//
// A change from the Settings tab goes through rebind(): a combination the
// system refuses (another application holds it, or this app's other action)
// is not stored; the action keeps its old combination, registered again,
// and the user is told why in an alert. Main thread only.
#include <functional>
#include <optional>

#include "app/core/HotKeyAction.h"
#include "app/core/HotKeyStore.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/CallbackList.h"

namespace gp {

class AlertPresenter;
class AppSettings;
class GlobalHotKeyCenter;
class KeyNames;
class SystemLog;
class UserDefaults;

class GlobalHotKeys {
 public:
  using Observer = std::function<void(HotKeyAction, const std::optional<HotKeyCombo>&)>;

  // Everything here must outlive this object.
  struct Parts {
    GlobalHotKeyCenter& center;   // registers and fires; the core binds it at start-up
    UserDefaults& defaults;       // where the combinations are stored
    const AppSettings& settings;  // the language of the alert
    AlertPresenter& alerts;
    SystemLog& log;
    // How the keys are named in the alert and the log; none: the US layout's names.
    const KeyNames* keys = nullptr;
  };
  // A combination the desktop refuses only after registering it (KDE's
  // global shortcuts answer later) gets the launch refusal's log line.
  explicit GlobalHotKeys(Parts parts);
  GlobalHotKeys(const GlobalHotKeys&) = delete;
  GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

  // The stored combination: the default when nothing is stored, none when
  // the user cleared it.
  std::optional<HotKeyCombo> combo(HotKeyAction action) const { return store_.load(action); }
  // Whether the action's combination is registered with the system now.
  bool isActive(HotKeyAction action) const;

  // Once the start-up sequence has bound the actions: one log line for each
  // stored combination the system refused. Nothing is shown: the user did
  // not just ask for it, and the Settings tab shows what is stored.
  void logLaunchRefusals();

  // Registers and stores a recorded combination, or clears the hot key
  // (none). A refused combination is neither stored nor kept registered: the
  // old one is registered again and an alert says what holds it. Returns the
  // combination stored afterwards, which the observers hear first.
  std::optional<HotKeyCombo> rebind(HotKeyAction action, const std::optional<HotKeyCombo>& combo);

  // Told of the stored combination after every rebind.
  [[nodiscard]] Subscription observe(Observer observer) { return observers_.add(std::move(observer)); }

  // Lets go of every registration until the last holder drops what this
  // returns; then the stored combinations are registered again. A recorder
  // holds one while it records: a press of this app's own combination then
  // reaches the recorder instead of running the action, and one another
  // program holds stays taken (rebind says so) instead of being hidden by
  // our own grab. A rebind meanwhile registers as usual.
  [[nodiscard]] Subscription suspend();
  bool isSuspended() const { return suspensions_ > 0; }

 private:
  void logRefusal(HotKeyAction action) const;
  // This app's other action whose registered combination is `combo`.
  std::optional<HotKeyAction> heldByOtherAction(HotKeyAction action, const HotKeyCombo& combo) const;

  GlobalHotKeyCenter& center_;
  HotKeyStore store_;
  const AppSettings& settings_;
  AlertPresenter& alerts_;
  SystemLog& log_;
  const KeyNames& keys_;
  CallbackList<HotKeyAction, std::optional<HotKeyCombo>> observers_;
  int suspensions_ = 0;
  Subscription lateRefusals_;  // the centre's late refusals, logged while this lives
  WeakPtrFactory<GlobalHotKeys> weak_{this};  // last: a suspension dropped after us does nothing
};

}  // namespace gp
