// An X11 desktop: every service is the display's own (its window list,
// desktops, workspace, keys, idle time, bell and the terminal jump over
// them), with other applications' trees from the accessibility bus and the
// alert sounds through the desktop's sound player.
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/display/DisplayIntegration.h"
#include "platform/system/PlayerSounds.h"
#include "platform/x11/X11SystemServices.h"

namespace gp {
namespace {

class X11Integration final : public DisplayIntegration {
 public:
  X11Integration(std::unique_ptr<X11Display> display, std::vector<std::string> notes)
      : DisplayIntegration(std::move(display), std::move(notes)) {
    X11SystemServices& system = display_->system();
    services_ = DesktopServices{.workspace = system.workspace(),
                                .accessibility = display_->accessibility(),
                                .windowList = system.windowList(),
                                .spaces = system.spaces(),
                                .idleTime = system.idleTime(),
                                .hotKeys = system.hotKeys(),
                                .scriptRunner = system.scriptRunner(),
                                .sounds = display_->sounds(),
                                .screens = display_->screens(),
                                .beeper = system.beeper(),
                                .keyNames = system.keyNames()};
  }
  const char* name() const override { return "x11"; }
  const DesktopServices& services() const override { return services_; }

 private:
  DesktopServices services_;  // last: goes before the display it speaks to
};

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startX11Integration(IntegrationContext& context) {
  std::vector<std::string> notes;
  auto display = X11Display::open(context, notes);
  if (!display) return display.error();
  if (!context.environment.get("WAYLAND_DISPLAY").value_or("").empty())
    notes.push_back("no Wayland desktop integration answered; the window list, hot keys and jumps see only "
                    "Xwayland windows, and the hot keys do not fire while a native Wayland window has the focus");
  return std::unique_ptr<DesktopIntegration>(new X11Integration(std::move(*display), std::move(notes)));
}

}  // namespace gp
