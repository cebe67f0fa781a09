#pragma once
// The installer's modes, chosen from the environment alone, and the headless
// run that scripts drive: one line per step on standard output, then an exit
// status.
#include <cstdio>

#include "installer/ILang.h"
#include "installer/InstallerCore.h"

namespace gp {
class Environment;
}

namespace gp::installer {

enum class InstallerMode { HeadlessInstall, HeadlessUninstall, LayoutReport, Window };

// Exact, case-sensitive values: GLIMMERPOD_INSTALL_HEADLESS=1 first, then
// GLIMMERPOD_INSTALL_DUMPLAYOUT=1; GLIMMERPOD_INSTALL_ACTION=uninstall only
// counts in headless mode.
InstallerMode chooseMode(const Environment& env);

// Prints "root: …", then the step lines or the "uninstalled: …" line, to `out`;
// failures that have no place in those lines go to `err`. Returns the exit
// status: 1 when a step failed or something could not be removed, else 0.
int runHeadless(InstallerCore& core, bool uninstall, const ILang& lang, std::FILE* out, std::FILE* err);

}  // namespace gp::installer
