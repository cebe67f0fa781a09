#include "app/desktops/display/X11Display.h"

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/display/AppearanceFollowing.h"
#include "app/desktops/display/ApplicationIdentity.h"
#include "app/desktops/display/DisplayAccessibility.h"
#include "platform/graphics/IconTheme.h"
#include "platform/portal/PortalFileChooser.h"
#include "platform/system/PlayerSounds.h"
#include "platform/system/UnreachableAccessibility.h"
#include "platform/terminals/TerminalTabServices.h"
#include "platform/ui/Application.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11DesktopAppearance.h"
#include "platform/x11/X11SystemServices.h"
#include "platform/x11/X11Tray.h"
#include "platform/x11/X11WindowServer.h"

namespace gp {

Expected<std::unique_ptr<X11Display>> X11Display::open(IntegrationContext& context, std::vector<std::string>& notes) {
  const std::string display = context.environment.get("DISPLAY").value_or("");
  if (display.empty()) return makeError("DISPLAY is not set");
  auto connected = X11Desktop::connect(context.loop, context.mediaClock, {display, "Glimmerpod"});
  if (!connected) return connected.error();
  std::unique_ptr<X11Display> self(new X11Display());
  self->x11_ = std::move(*connected);

  X11SystemOptions options;
  options.display = display;
  options.scale = self->x11_->scale();
  options.identify = applicationIdentifier(context.processes);
  options.launcher = editorLauncher;
  options.terminalTabs = terminals::terminalTabServices(context.bus.get());
  options.markTerminalTitles = true;
  auto system = X11SystemServices::connect(context.loop, context.processes, std::move(options));
  if (!system) return makeError("the display's window list and keys are not reachable: " + system.error().message);
  self->system_ = std::move(*system);

  self->application_ = std::make_unique<Application>(
      ApplicationServices{&context.loop, &context.mediaClock, &self->x11_->server()});
  self->x11_->attach(*self->application_);
  SystemLog& log = context.log;
  self->x11_->setOnConnectionLost([quit = context.quit, &log] {
    log.log("GP app:", "the X server went away; quitting");
    if (quit) quit();
  });

  // The tray first: without a bus, its line is the one that says what the user sees.
  const std::shared_ptr<dbus::SessionBus>& bus = context.bus.get();
  X11TrayOptions tray{bus, context.bus.why(), "glimmerpod", "Glimmerpod"};
  // In a Wayland session the display is Xwayland, whose pointer stays where
  // it last was over one of its windows while the user clicks a bar.
  tray.pointerAtClicks = context.environment.get("WAYLAND_DISPLAY").value_or("").empty();
  tray.log = [&log](const std::string& line) { log.log("GP app:", line); };
  self->tray_ = X11Tray::start(*self->x11_, std::move(tray));
  if (self->tray_->problem()) notes.push_back(*self->tray_->problem());

  // Other applications' trees, over the desktop's accessibility bus.
  // Without it the interface says so to whoever asks.
  if (auto trees = DisplayAccessibility::start(context, self->system_->windowList(), self->x11_->scale())) {
    self->trees_ = std::move(*trees);
    self->accessibility_ = self->trees_->accessibility();
  } else {
    notes.push_back("other applications' accessibility cannot be read: " + trees.error().message);
    self->accessibility_ = std::make_shared<UnreachableAccessibility>(trees.error().message);
  }

  Application& application = *self->application_;
  self->appearance_ = X11DesktopAppearance::start(context.loop, {display, bus});
  for (const std::string& problem : self->appearance_->problems())
    notes.push_back("the desktop's dark mode is not followed fully: " + problem);
  followSystemAppearance(application, *self->appearance_);
  // Icons from the desktop's theme, and its file chooser through the portal.
  application.setIconTheme(std::make_shared<IconTheme>(IconThemeOptions::forUser(context.environment, context.home)));
  application.setIconThemeName(self->appearance_->iconThemeName());
  self->appearance_->setOnIconThemeChange(
      [&application](const std::optional<std::string>& name) { application.setIconThemeName(name); });
  application.setDesktopFileChooser(std::make_shared<PortalFileChooser>(context.loop, bus));

  self->sounds_ = std::make_shared<PlayerSounds>(context.loop, context.log,
                                                 PlayerSoundsOptions::fromEnvironment(context.environment));
  return self;
}

std::shared_ptr<Screens> X11Display::screens() const { return x11_->screensService(); }

void X11Display::placeWindowsWith(std::function<void(std::uint32_t, int, int, bool)> place) {
  x11_->server().setPlacementSink(std::move(place));
}

void X11Display::readTrayClicksWith(TrayClickPlace place) { tray_->setClickPlace(std::move(place)); }

void X11Display::focusWindowsWith(std::function<void(std::uint32_t)> focus) {
  x11_->server().setFocusSink(std::move(focus));
}

// What reports to the application goes first; the display stops routing to
// it before it goes; its windows close on the server, which goes last.
X11Display::~X11Display() {
  appearance_.reset();
  accessibility_.reset();
  trees_.reset();
  tray_.reset();
  if (x11_) x11_->detach();
  application_.reset();
  system_.reset();
  x11_.reset();
}

}  // namespace gp
