#pragma once
// The installer's engine: the three install steps and the uninstall. The
// headless entry and (later) the window only call it and show its results.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "installer/AppQuitter.h"
#include "installer/ILang.h"
#include "installer/InstallPaths.h"
#include "installer/Payload.h"
#include "installer/ShellExtension.h"
#include "installer/StepResult.h"

namespace gp::installer {

struct UninstallResult {
  std::vector<std::string> labels;    // what was really removed, in the fixed order
  std::vector<std::string> failures;  // what stayed, and why
  std::vector<std::string> warnings;  // left alone on purpose (an unreadable settings file)
};

// Names the GNOME Shell installed here, none without one (installedGnomeShell).
using GnomeShellProbe = std::function<std::optional<std::string>()>;

class InstallerCore {
 public:
  InstallerCore(InstallPaths paths, Payload payload, const ILang& lang, AppQuitter& quitter,
                GnomeShellProbe gnomeShell = installedGnomeShell);

  const InstallPaths& paths() const { return paths_; }
  bool isAlreadyInstalled() const;

  // Runs app, hooks and extensions in that order on the calling thread; a
  // failed step does not stop the next. `progress` hears each step before it runs.
  std::vector<StepResult> install(const std::function<void(InstallStep)>& progress = {});
  UninstallResult uninstall();

 private:
  StepResult installApp();
  StepResult installHooks();
  StepResult installExtensions();

  InstallPaths paths_;
  Payload payload_;
  ILang lang_;
  AppQuitter& quitter_;
  GnomeShellProbe gnomeShell_;
};

}  // namespace gp::installer
