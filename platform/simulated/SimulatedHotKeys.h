#pragma once
// Hot keys registered with a simulated desktop; a test presses them with
// SimulatedDesktop::pressHotKey. Registrations end with this object.
#include <map>
#include <memory>
#include <mutex>

#include "platform/foundation/MainLoop.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/HotKeys.h"

namespace gp {

class SimulatedHotKeys final : public HotKeys {
 public:
  // The loop delivers presses and must outlive this object.
  SimulatedHotKeys(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop);
  ~SimulatedHotKeys() override;
  SimulatedHotKeys(const SimulatedHotKeys&) = delete;
  SimulatedHotKeys& operator=(const SimulatedHotKeys&) = delete;

  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override;
  void unregisterHotKey(HotKeyId id) override;

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
  MainLoop& loop_;
  std::mutex mutex_;
  std::map<HotKeyId, Subscription> registrations_;
};

}  // namespace gp
