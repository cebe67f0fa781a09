// Entry of the installer. Reads no arguments; its mode comes from the
// environment: headless install or uninstall, the layout report, or the
// installer window on the X11 display that DISPLAY names.
#include <cstdio>
#include <memory>
#include <string>

#include "installer/AppProcesses.h"
#include "installer/AppQuitter.h"
#include "installer/Headless.h"
#include "installer/ILang.h"
#include "installer/InstallPaths.h"
#include "installer/InstallerCore.h"
#include "installer/Pauser.h"
#include "installer/Payload.h"
#include "installer/window/AppLauncher.h"
#include "installer/window/InstallerDelegate.h"
#include "installer/window/InstallerIcon.h"
#include "installer/window/LayoutReportMode.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/SystemEnvironment.h"
#include "platform/foundation/ThreadSerialQueue.h"
#include "platform/ui/Application.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"

namespace {

using namespace gp::installer;

int noWindow(const std::string& why) {
  std::fprintf(stderr,
               "glimmerpod-installer: no window: %s; run it with GLIMMERPOD_INSTALL_HEADLESS=1 "
               "(and GLIMMERPOD_INSTALL_ACTION=uninstall to remove)\n",
               why.c_str());
  return 2;
}

std::shared_ptr<InstallerCore> makeCore(const gp::Environment& env, const ILang& lang, AppQuitter& quitter) {
  auto executable = Payload::ownExecutable();
  Payload payload = Payload::fromPrefix(executable ? Payload::prefixOf(*executable) : std::nullopt);
  return std::make_shared<InstallerCore>(InstallPaths::resolve(env), payload, lang, quitter);
}

// The window on a real display until it is closed or the app is launched.
int runWindow(const gp::Environment& env, const ILang& lang, AppQuitter& quitter) {
  auto display = env.get("DISPLAY");
  if (!display || display->empty()) return noWindow("DISPLAY is not set");
  gp::SystemClock clock;
  gp::RunLoop loop(clock.media());
  auto connected = gp::X11Desktop::connect(loop, clock.media(), {*display, "Glimmerpod Installer"});
  if (!connected) return noWindow(connected.error().message);
  std::unique_ptr<gp::X11Desktop> x11 = std::move(*connected);

  gp::Application app({&loop, &clock.media(), &x11->server()});
  app.name = "Glimmerpod Installer";
  app.setApplicationIconImage(installerIconImage());
  x11->attach(app);
  x11->setOnConnectionLost([&app] { app.terminate(); });

  std::shared_ptr<InstallerCore> core = makeCore(env, lang, quitter);
  gp::MainQueue main(loop);
  // Ends (waiting for an install under way) before the main queue goes.
  gp::ThreadSerialQueue work("com.glimmerpod.installer.install");
  ProcessAppLauncher launcher;
  {
    InstallerDelegate delegate([&] {
      return InstallerWindowController::create({app, core, lang, work, main, launcher});
    });
    app.setDelegate(&delegate);
    app.run();
    app.setDelegate(nullptr);
  }
  x11->detach();  // before the application goes: the desktop writes through it
  return 0;
}

}  // namespace

int main() {
  gp::SystemEnvironment env;
  InstallerMode mode = chooseMode(env);
  ILang lang = ILang::fromEnvironment(env);
  SystemPauser pauser;
  InstallPaths paths = InstallPaths::resolve(env);
  // Every copy of the app this user runs is quit, except under a test root,
  // which never reaches a copy running outside it.
  ProcessAppQuitter::Finder finder;
  if (paths.isSandboxed)
    finder = [within = paths.home.substr(0, paths.home.rfind('/'))] { return appProcesses(within); };
  ProcessAppQuitter quitter(pauser, std::move(finder));
  switch (mode) {
    case InstallerMode::HeadlessInstall:
    case InstallerMode::HeadlessUninstall: {
      auto core = makeCore(env, lang, quitter);
      return runHeadless(*core, mode == InstallerMode::HeadlessUninstall, lang, stdout, stderr);
    }
    case InstallerMode::LayoutReport: return printLayoutReport(makeCore(env, lang, quitter), lang, stdout);
    case InstallerMode::Window: return runWindow(env, lang, quitter);
  }
  return 2;
}
