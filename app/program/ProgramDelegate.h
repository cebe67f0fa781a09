#pragma once
// The application's delegate in the program, for as long as it lives:
// ending the application (Quit, a signal) ends the main loop; becoming
// active again and being opened again go to the controller, which brings a
// parked main window back.
#include <optional>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Appearance.h"
#include "platform/ui/ApplicationDelegate.h"

namespace gp {

class AppController;
class RunLoop;

class ProgramDelegate final : public ApplicationDelegate {
 public:
  // Becomes `application`'s delegate until it goes; the application, the
  // loop and the controller must outlive it.
  ProgramDelegate(Application& application, RunLoop& loop, AppController& controller);
  ~ProgramDelegate() override;
  ProgramDelegate(const ProgramDelegate&) = delete;
  ProgramDelegate& operator=(const ProgramDelegate&) = delete;

  void applicationWillTerminate(Application&) override;
  void applicationDidBecomeActive(Application&) override;
  bool applicationShouldHandleReopen(Application&, bool) override;

 private:
  Application& application_;
  RunLoop& loop_;
  AppController& controller_;
};

// The appearance the setting asks for; none: the desktop's.
std::optional<Appearance> appearanceFor(AppSettings::Appearance setting);

}  // namespace gp
