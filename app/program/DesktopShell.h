#pragma once
// The shell on a real desktop until the popover and the main window exist:
// the status item showing the capsule, drawn from the published rows and
// pulsing while a session works, whose clicks toggle the shell's state (and
// refresh) as the popover will. Everything else is the headless shell's.
// Main thread.
#include <functional>
#include <memory>

#include "app/core/ShellServices.h"
#include "app/core/standins/HeadlessShell.h"

namespace gp {

class AppSettings;
class Application;
class PublishedSessions;
class StatusItem;

class DesktopShell final : public ShellServices {
 public:
  // `sessions` gives the rows the capsule's pulse follows; it must outlive the shell.
  DesktopShell(Application& app, const AppSettings& settings, const PublishedSessions& sessions,
               std::function<void()> onOpen);
  ~DesktopShell() override;

  void install() override;
  void togglePopover() override { headless_.togglePopover(); }
  void showMainWindow(MainTab tab) override { headless_.showMainWindow(tab); }
  bool isPopoverShown() const override { return headless_.isPopoverShown(); }
  bool isMainWindowShown() const override { return headless_.isMainWindowShown(); }
  bool isMainWindowParked() const override { return headless_.isMainWindowParked(); }
  MainTab mainWindowTab() const override { return headless_.mainWindowTab(); }
  void rebuildUIWholesale() override { headless_.rebuildUIWholesale(); }
  void sampleMenuBands() override { headless_.sampleMenuBands(); }
  // The capsule is drawn again from every publish.
  void published(const std::vector<SessionRow>& rows) override { updateButton(rows); }
  void tick() override;
  void renderRows(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) override {
    headless_.renderRows(rows, usage);
  }

  StatusItem* statusItem() const { return item_.get(); }

 private:
  void updateButton(const std::vector<SessionRow>& rows);

  Application& app_;
  const AppSettings& settings_;
  const PublishedSessions& sessions_;
  HeadlessShell headless_;
  std::shared_ptr<StatusItem> item_;
};

}  // namespace gp
