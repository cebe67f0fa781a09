/*
 * Passes the application's callbacks straight on to the main loop and the controller, and turns
 * the stored appearance setting into the toolkit's own type.
 */
#include "app/program/ProgramDelegate.h"

#include "app/core/AppController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

namespace gp {

ProgramDelegate::ProgramDelegate(Application& application, RunLoop& loop, AppController& controller)
    : application_(application), loop_(loop), controller_(controller) {
  application_.setDelegate(this);
}

// The application outlives this object, so its pointer is cleared before it could call a destroyed
// delegate.
ProgramDelegate::~ProgramDelegate() { application_.setDelegate(nullptr); }

void ProgramDelegate::applicationWillTerminate(Application&) { loop_.stop(); }

void ProgramDelegate::applicationDidBecomeActive(Application&) { controller_.applicationDidBecomeActive(); }

bool ProgramDelegate::applicationShouldHandleReopen(Application&, bool) {
  return controller_.applicationShouldHandleReopen();
}

std::optional<Appearance> appearanceFor(AppSettings::Appearance setting) {
  switch (setting) {
    case AppSettings::Appearance::light: return Appearance::Light;
    case AppSettings::Appearance::dark: return Appearance::Dark;
    // Leaves the switch for the empty result below, which the caller hands to the application as
    // no fixed appearance.
    case AppSettings::Appearance::system: break;
  }
  return std::nullopt;
}

}  // namespace gp
