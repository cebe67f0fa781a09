#pragma once
// Ties a recorder to one action's hot key: the recorder shows the stored
// combination, hands every recorded or cleared one to GlobalHotKeys::rebind,
// and shows what is stored afterwards (the old combination when the system
// refused the new one), whoever made the change. While the recorder records,
// the app's hot keys are suspended (GlobalHotKeys::suspend).
#include <memory>

#include "app/core/HotKeyAction.h"
#include "platform/system/Subscription.h"

namespace gp {

class GlobalHotKeys;
class HotKeyRecorderView;

// The hot keys must outlive the recorder; the binding ends with the
// subscription (the recorder is held weakly).
[[nodiscard]] Subscription bindRecorder(const std::shared_ptr<HotKeyRecorderView>& recorder,
                                        GlobalHotKeys& hotKeys, HotKeyAction action);

}  // namespace gp
