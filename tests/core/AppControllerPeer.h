#pragma once
// The controller's collaborators, for the core's tests only: the controller
// hands none of them out, so a test that checks one part's state after a
// start-up or a publish reaches it here.
#include "app/core/AppController.h"
#include "app/core/ScanWork.h"

namespace gp {

class AppControllerPeer {
 public:
  static GlobalHotKeyCenter& hotKeys(AppController& c) { return c.hotKeys_; }
  static ListModel& model(AppController& c) { return c.model_; }
  static const StateWatchers& watchers(const AppController& c) { return *c.watchers_; }
  static AccessibilityPrompt& accessibilityPrompt(AppController& c) { return c.axPrompt_; }
  static ScanWork& scanWork(AppController& c) { return *c.scanWork_; }
  static UsageProbe& usageProbe(AppController& c) { return c.probe_; }
  static AttentionServices& attention(AppController& c) { return *c.attention_; }
  static const EditorWindowCache& editorWindows(const AppController& c) { return c.editorCache_; }
};

}  // namespace gp
