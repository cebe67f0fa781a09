#pragma once
// What the higher floors may ask of the app core. The app controller
// implements it. Main thread only; every call returns at once.
namespace gp {

class CoreRequests {
 public:
  virtual ~CoreRequests() = default;
  // A new scan; the newest request publishes.
  virtual void refresh() = 0;
  // The lists again from the last publish, after an overlay changed between
  // publishes (a session entered or left "checking"). Inside a publish it
  // does nothing: the publish renders last anyway.
  virtual void renderRows() = 0;
  // The popover or the main window opens: a refresh, the usage snapshot read
  // again and a quota probe when the last one is older than a minute.
  virtual void windowWillShow() = 0;
  // The accessibility alert, when the permission is missing.
  virtual void presentAccessibilityPrompt() = 0;
};

}  // namespace gp
