#pragma once
// Hot keys on an X display: each one a passive grab of its key on the root
// window, made on the services' event connection for every lock variant
// (see HotKeyMasks). Keys go by their place on the keyboard, as our key
// codes do. A grab another client holds makes the server refuse ours: the
// combination is reported taken and nothing of it stays grabbed. Presses
// reach the callbacks through the main loop; holding a key down fires once,
// and a press after a lost release fires all the same (KeyPressFilter).
// Main thread only. Private to this floor.
#include <map>
#include <memory>

#include "platform/foundation/WeakPtr.h"
#include "platform/system/HotKeys.h"
#include "platform/x11/xcb/KeyPressFilter.h"
#include "platform/x11/xcb/SystemEvents.h"

namespace gp::x11 {

class KeyGrabs final : public HotKeys {
 public:
  explicit KeyGrabs(std::shared_ptr<SystemEvents> events);
  ~KeyGrabs() override;
  KeyGrabs(const KeyGrabs&) = delete;
  KeyGrabs& operator=(const KeyGrabs&) = delete;

  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override;
  void unregisterHotKey(HotKeyId id) override;

 private:
  struct Grab {
    uint8_t key = 0;
    uint16_t mask = 0;
    std::function<void()> onPress;
  };
  // Grabs every lock variant; on a refusal releases what it got and says so.
  bool grab(uint8_t key, uint16_t mask);
  void ungrab(uint8_t key, uint16_t mask);
  void handle(const xcb_generic_event_t& e);
  void readNumLock();

  std::shared_ptr<SystemEvents> events_;
  uint16_t numLock_ = 0;
  std::map<HotKeyId, Grab> grabs_;
  HotKeyId nextId_ = 1;
  KeyPressFilter presses_;
  Subscription listener_;  // the presses reach the members above: it ends before them
  WeakPtrFactory<KeyGrabs> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp::x11
