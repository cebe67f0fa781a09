// No display: the app runs as a service with only its log to show, as a
// small platform of its own. Its window server refuses every window (they
// exist as objects and draw nowhere), alerts and what the focus ring would
// show go to the log, and every desktop service refuses what needs a
// display with the reason. The alert sounds still play through the sound
// player.
#include <unistd.h>

#include "app/core/HeadlessAlerts.h"
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "platform/system/NoDisplay.h"
#include "platform/system/PlayerSounds.h"
#include "platform/system/UnreachableAccessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/NoDisplayWindowServer.h"

namespace gp {
namespace {

class HeadlessIntegration final : public DesktopIntegration {
 public:
  explicit HeadlessIntegration(IntegrationContext& context)
      : server_(::getpid()),
        application_(ApplicationServices{&context.loop, &context.mediaClock, &server_}),
        services_{.workspace = std::make_shared<no_display::NoWorkspace>(),
                  .accessibility = std::make_shared<UnreachableAccessibility>(no_display::kReason),
                  .windowList = std::make_shared<no_display::NoWindows>(),
                  .spaces = std::make_shared<no_display::NoSpaces>(),
                  .idleTime = std::make_shared<no_display::NoIdleTime>(),
                  .hotKeys = std::make_shared<no_display::NoHotKeys>(),
                  .scriptRunner = std::make_shared<no_display::NoScriptRunner>(),
                  .sounds = std::make_shared<PlayerSounds>(context.loop, context.log,
                                                           PlayerSoundsOptions::fromEnvironment(context.environment)),
                  .screens = std::make_shared<no_display::NoScreens>(),
                  .beeper = std::make_shared<no_display::NoBeeper>(),
                  .keyNames = std::make_shared<UsLayoutKeyNames>()} {
    notes_.push_back("no windows: DISPLAY is not set; running headless");
  }

  const char* name() const override { return "headless"; }
  Application& application() override { return application_; }
  const DesktopServices& services() const override { return services_; }
  const DesktopCapabilities& capabilities() const override { return capabilities_; }
  std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log) override { return std::make_shared<HeadlessAlerts>(log); }
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext&, SystemLog& log) override {
    return std::make_shared<RecordingRingDisplay>(&log);
  }

 private:
  NoDisplayWindowServer server_;
  Application application_;
  DesktopServices services_;
  const DesktopCapabilities capabilities_{.showsWindows = false, .realWindowList = false, .blindSpots = {}};
};

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startHeadlessIntegration(IntegrationContext& context) {
  return std::unique_ptr<DesktopIntegration>(new HeadlessIntegration(context));
}

}  // namespace gp
