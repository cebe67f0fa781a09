#pragma once
// What the Settings tab and the hot-key messages call each action, in the
// interface language of the settings given.
#include <string>

#include "app/core/HotKeyAction.h"

namespace gp {

class AppSettings;

std::string hotKeyTitle(HotKeyAction action, const AppSettings& settings);
std::string hotKeySubtitle(HotKeyAction action, const AppSettings& settings);

}  // namespace gp
