#pragma once
// The installer window and what its buttons do. Built once, in the state
// that fits the disk (fresh or already installed); the main button installs,
// tries again or launches the installed app, the link under it uninstalls
// after asking. The install runs on the work queue and every progress call
// and the results come back through the main queue, so the window stays
// live; the uninstall runs on the main thread after the confirmation.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "installer/ILang.h"
#include "installer/InstallerCore.h"
#include "installer/window/AppLauncher.h"
#include "installer/window/InstallerContent.h"
#include "platform/foundation/TaskQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp::installer {

struct InstallerWindowServices {
  Application& app;
  std::shared_ptr<InstallerCore> core;
  ILang lang;
  TaskQueue& work;  // runs the install off the main thread; ended before `main` goes
  TaskQueue& main;  // brings progress and results back to the main thread
  AppLauncher& launcher;
};

class InstallerWindowController : public std::enable_shared_from_this<InstallerWindowController> {
 public:
  static constexpr double kQuitDelay = 0.4;  // after launching the app
  static constexpr double kFirstProgress = 0.04;

  static std::shared_ptr<InstallerWindowController> create(InstallerWindowServices services);
  ~InstallerWindowController();

  Window& window() { return *window_; }
  // Orders the window front, makes it key and activates the installer.
  void show();
  // The content's geometry as text (see LayoutReport.h).
  std::string layoutReport();

 private:
  explicit InstallerWindowController(InstallerWindowServices services);
  void build();
  void showFirstState();
  void primaryTapped();
  void runInstall();
  void stepWillRun(InstallStep step);
  void installDidFinish(const std::vector<StepResult>& results);
  void launchApp();
  void uninstallTapped();
  void showUninstalled(const UninstallResult& result);
  void showAppPlace();
  void showPrimary(std::string title, const DynamicColor& fill);
  std::string L(std::string_view zh, std::string_view en) const { return s_.lang.L(zh, en); }
  // "10 events": how many of the client's events the hooks are wired to.
  std::string wiredEventsText() const;

  InstallerWindowServices s_;
  std::unique_ptr<InstallerContent> content_;
  std::unique_ptr<Window> window_;
  bool launchAfterInstall_ = false;
  bool installing_ = false;
};

}  // namespace gp::installer
