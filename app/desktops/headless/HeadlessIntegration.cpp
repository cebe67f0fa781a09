// No display: the app runs as a service with only its log to show. Windows
// it builds are drawn nowhere (an empty off-screen desktop holds them),
// alerts and what the focus ring would show go to the log, and every desktop
// service refuses what needs a display with the reason. The alert sounds
// still play through the sound player.
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/OffscreenIntegration.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "platform/desktop/SimulatedDesktop.h"
#include "platform/system/NoDisplay.h"
#include "platform/system/PlayerSounds.h"
#include "platform/system/UnreachableAccessibility.h"

namespace gp {
namespace {

class HeadlessIntegration final : public OffscreenIntegration {
 public:
  explicit HeadlessIntegration(IntegrationContext& context)
      : OffscreenIntegration(context, std::make_shared<SimulatedDesktop>(&context.mediaClock),
                             {.showsWindows = false, .realWindowList = false, .blindSpots = {}}) {
    services_ = DesktopServices{
        .workspace = std::make_shared<no_display::NoWorkspace>(),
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
        .keyNames = std::make_shared<UsLayoutKeyNames>()};
    notes_.push_back("no windows: DISPLAY is not set; running headless");
  }

  const char* name() const override { return "headless"; }
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext&, SystemLog& log) override {
    return std::make_shared<RecordingRingDisplay>(&log);
  }
};

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startHeadlessIntegration(IntegrationContext& context) {
  return std::unique_ptr<DesktopIntegration>(new HeadlessIntegration(context));
}

}  // namespace gp
