#pragma once
// The application's delegate in the program: ending the application (Quit,
// a signal) ends the main loop; becoming active again and being opened again
// go to the controller, which brings a parked main window back.
#include <memory>
#include <optional>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Appearance.h"
#include "platform/ui/ApplicationDelegate.h"

namespace gp {

class AppController;
class RunLoop;

class ProgramDelegate final : public ApplicationDelegate {
 public:
  explicit ProgramDelegate(RunLoop& loop) : loop_(loop) {}
  void setController(std::shared_ptr<AppController> controller) { controller_ = std::move(controller); }
  void applicationWillTerminate(Application&) override;
  void applicationDidBecomeActive(Application&) override;
  bool applicationShouldHandleReopen(Application&, bool) override;

 private:
  RunLoop& loop_;
  std::shared_ptr<AppController> controller_;
};

// The appearance the setting asks for; none: the desktop's.
std::optional<Appearance> appearanceFor(AppSettings::Appearance setting);

}  // namespace gp
