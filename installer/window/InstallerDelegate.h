#pragma once
// The installer's application delegate: once launching has finished it
// builds the one window controller and shows it; closing that window quits
// the installer.
#include <functional>
#include <memory>

#include "installer/window/InstallerWindowController.h"
#include "platform/ui/ApplicationDelegate.h"

namespace gp::installer {

class InstallerDelegate : public ApplicationDelegate {
 public:
  using Factory = std::function<std::shared_ptr<InstallerWindowController>()>;
  explicit InstallerDelegate(Factory factory) : factory_(std::move(factory)) {}

  InstallerWindowController* controller() const { return controller_.get(); }

  void applicationDidFinishLaunching(Application&) override;
  bool applicationShouldTerminateAfterLastWindowClosed(Application&) override { return true; }

 private:
  Factory factory_;
  std::shared_ptr<InstallerWindowController> controller_;
};

}  // namespace gp::installer
