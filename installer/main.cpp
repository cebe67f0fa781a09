// Entry of the installer. Reads no arguments; its mode comes from the environment.
#include <cstdio>

#include "installer/AppProcesses.h"
#include "installer/AppQuitter.h"
#include "installer/Headless.h"
#include "installer/ILang.h"
#include "installer/InstallPaths.h"
#include "installer/InstallerCore.h"
#include "installer/Pauser.h"
#include "installer/Payload.h"
#include "platform/foundation/SystemEnvironment.h"

int main() {
  using namespace gp::installer;
  gp::SystemEnvironment env;
  InstallerMode mode = chooseMode(env);
  if (mode == InstallerMode::LayoutReport || mode == InstallerMode::Window) {
    std::fputs("glimmerpod-installer: this build has no installer window; run it with "
               "GLIMMERPOD_INSTALL_HEADLESS=1 (and GLIMMERPOD_INSTALL_ACTION=uninstall to remove)\n",
               stderr);
    return 2;
  }
  ILang lang = ILang::fromEnvironment(env);
  auto executable = Payload::ownExecutable();
  Payload payload = Payload::fromResources(executable ? Payload::resourcesOf(*executable) : std::nullopt);
  SystemPauser pauser;
  InstallPaths paths = InstallPaths::resolve(env);
  // Every copy of the app this user runs is quit, except under a test root,
  // which never reaches a copy running outside it.
  ProcessAppQuitter::Finder finder;
  if (paths.isSandboxed) finder = [within = paths.applications] { return appProcesses(within); };
  ProcessAppQuitter quitter(pauser, std::move(finder));
  InstallerCore core(std::move(paths), payload, lang, quitter);
  return runHeadless(core, mode == InstallerMode::HeadlessUninstall, lang, stdout, stderr);
}
