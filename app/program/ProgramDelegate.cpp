#include "app/program/ProgramDelegate.h"

#include "app/core/AppController.h"
#include "platform/foundation/RunLoop.h"

namespace gp {

void ProgramDelegate::applicationWillTerminate(Application&) { loop_.stop(); }

void ProgramDelegate::applicationDidBecomeActive(Application&) {
  if (controller_) controller_->applicationDidBecomeActive();
}

bool ProgramDelegate::applicationShouldHandleReopen(Application&, bool) {
  return controller_ ? controller_->applicationShouldHandleReopen() : true;
}

std::optional<Appearance> appearanceFor(AppSettings::Appearance setting) {
  switch (setting) {
    case AppSettings::Appearance::light: return Appearance::Light;
    case AppSettings::Appearance::dark: return Appearance::Dark;
    case AppSettings::Appearance::system: break;
  }
  return std::nullopt;
}

}  // namespace gp
