#pragma once
// The layout report mode: builds the installer window without showing it,
// on an in-memory window server, and prints its geometry (LayoutReport.h)
// followed by one line feed. Needs no display.
#include <cstdio>
#include <memory>

#include "installer/ILang.h"
#include "installer/InstallerCore.h"

namespace gp::installer {

// The exit status: 0.
int printLayoutReport(std::shared_ptr<InstallerCore> core, const ILang& lang, std::FILE* out);

}  // namespace gp::installer
