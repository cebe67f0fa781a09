/*
 * Connects a recorder and the hot keys in both directions: user changes go to rebind, and stored
 * changes come back through observe. They cannot loop, because setCombo does not call the change
 * handler.
 */
#include "app/attention/HotKeyRecorderBinding.h"

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/HotKeyRecorderView.h"

namespace gp {

Subscription bindRecorder(const std::shared_ptr<HotKeyRecorderView>& recorder, GlobalHotKeys& hotKeys,
                          HotKeyAction action) {
  recorder->setCombo(hotKeys.combo(action));
  recorder->setOnChange(
      [&hotKeys, action](const std::optional<HotKeyCombo>& combo) { hotKeys.rebind(action, combo); });
  // The app's own keys must not take the presses meant for the recorder.
  recorder->setRecordingHold([&hotKeys] { return hotKeys.suspend(); });
  // A strong pointer would keep the view alive as long as the subscription.
  std::weak_ptr<HotKeyRecorderView> weak = recorder;
  return hotKeys.observe([weak, action](HotKeyAction changed, const std::optional<HotKeyCombo>& stored) {
    auto view = weak.lock();
    if (view && changed == action) view->setCombo(stored);
  });
}

}  // namespace gp
