/*
 * Builds the window controller on the first launch notice and ignores later ones.
 */
#include "installer/window/InstallerDelegate.h"

namespace gp::installer {

void InstallerDelegate::applicationDidFinishLaunching(Application&) {
  if (controller_) return;
  controller_ = factory_();
  controller_->show();
}

}  // namespace gp::installer
