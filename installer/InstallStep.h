#pragma once
// The three steps of an install, always in this order, and what each reports.
#include <array>
#include <string>

#include "installer/ILang.h"

namespace gp::installer {

enum class InstallStep { app, hooks, extensions };

inline constexpr std::array<InstallStep, 3> kAllSteps = {InstallStep::app, InstallStep::hooks,
                                                         InstallStep::extensions};

inline std::string stepTitle(InstallStep step, const ILang& lang) {
  switch (step) {
    case InstallStep::app: return "Glimmerpod App";
    case InstallStep::hooks: return lang.L("状态 hook", "Status hook");
    case InstallStep::extensions: return lang.L("编辑器扩展", "Editor extension");
  }
  return {};
}

}  // namespace gp::installer
