#pragma once
// The desktop services the app uses, in one bundle: each desktop
// integration builds one, complete (app/desktops); tests build one over a
// simulated desktop (platform/simulated/SimulatedServices.h).
#include <memory>

#include "platform/system/Accessibility.h"
#include "platform/system/Beeper.h"
#include "platform/system/HotKeys.h"
#include "platform/system/IdleTime.h"
#include "platform/system/KeyNames.h"
#include "platform/system/Screens.h"
#include "platform/system/ScriptRunner.h"
#include "platform/system/Sounds.h"
#include "platform/system/Spaces.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

struct DesktopServices {
  std::shared_ptr<Workspace> workspace;
  std::shared_ptr<Accessibility> accessibility;
  std::shared_ptr<WindowList> windowList;
  std::shared_ptr<Spaces> spaces;
  std::shared_ptr<IdleTime> idleTime;
  std::shared_ptr<HotKeys> hotKeys;
  std::shared_ptr<ScriptRunner> scriptRunner;
  std::shared_ptr<Sounds> sounds;
  std::shared_ptr<Screens> screens;
  std::shared_ptr<Beeper> beeper;  // the alert sound
  std::shared_ptr<KeyNames> keyNames;  // the keyboard layout's key names
};

}  // namespace gp
