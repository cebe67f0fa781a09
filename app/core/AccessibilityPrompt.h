#pragma once
// The alert that asks for the desktop's accessibility to be turned on,
// without which editors show no terminal panes to ring. Start-up shows it at most
// once per run, and only while the permission is missing; the popover's
// permission button shows it again on demand. The alert checks the
// permission itself, so nothing shows once it has been granted. Main thread
// only.
#include <sys/types.h>

#include "app/core/AlertPresenter.h"

namespace gp {

class Accessibility;
class AppSettings;
class Workspace;

class AccessibilityPrompt {
 public:
  // Every reference must outlive the prompt. `ownPid` is this process, which
  // comes to the front before the alert shows.
  AccessibilityPrompt(Accessibility& accessibility, Workspace& workspace, AlertPresenter& alerts,
                      const AppSettings& settings, pid_t ownPid);

  // Start-up: shows the alert when the permission is missing, the desktop
  // asks for it at launch, and it has not been shown by start-up in this
  // run. True when it was shown.
  bool requestIfNeeded();
  // Shows the alert unless the permission is there; the first button asks
  // for it (Accessibility::isTrusted with a prompt turns it on).
  void present();

  bool promptedAtLaunch() const { return promptedForAX_; }
  // The alert in the current language.
  static AlertContent content(const AppSettings& settings);

 private:
  Accessibility& accessibility_;
  Workspace& workspace_;
  AlertPresenter& alerts_;
  const AppSettings& settings_;
  pid_t ownPid_;
  bool promptedForAX_ = false;
};

}  // namespace gp
