/*
 * Registers hot keys with the desktop and turns their presses into callbacks on the main loop.
 * Each registration has two halves, the desktop's id and a relay subscription, paired in
 * registrations_ under mutex_. Unregistering or destroying the object ends both.
 */
#include "platform/simulated/SimulatedHotKeys.h"

#include "platform/simulated/MainLoopRelay.h"

namespace gp {

SimulatedHotKeys::SimulatedHotKeys(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop)
    : desktop_(std::move(desktop)), loop_(loop) {}

SimulatedHotKeys::~SimulatedHotKeys() {
  std::lock_guard lock(mutex_);
  for (auto& [id, subscription] : registrations_) {
    subscription.cancel();
    desktop_->unregisterHotKey(id);
  }
}

Expected<HotKeyId> SimulatedHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                    std::function<void()> onPress) {
  auto id = desktop_->registerHotKey(sim::HotKeyCombination{keyCode, modifiers});
  if (!id) return id.error();
  const HotKeyId registered = *id;
  auto relay = relayToMainLoop(
      *desktop_, loop_,
      [registered](const SimulatedDesktop::Event& e) {
        // The kind alone would let presses of other hot keys through, so the id must match too.
        return e.kind == SimulatedDesktop::Event::Kind::HotKeyPressed && e.hotKey == registered;
      },
      [fn = std::move(onPress)](const SimulatedDesktop::Event&) {
        if (fn) fn();
      });
  std::lock_guard lock(mutex_);
  registrations_[registered] = std::move(relay);
  return registered;
}

void SimulatedHotKeys::unregisterHotKey(HotKeyId id) {
  // Moved out of the map so that cancelling happens after the mutex is released.
  Subscription ended;
  {
    std::lock_guard lock(mutex_);
    auto it = registrations_.find(id);
    if (it == registrations_.end()) return;
    ended = std::move(it->second);
    registrations_.erase(it);
  }
  ended.cancel();
  desktop_->unregisterHotKey(id);
}

}  // namespace gp
