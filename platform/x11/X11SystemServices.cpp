/*
 * Opens the display and event connections, builds the desktop services on top of them and hands
 * them out as shared pointers to their interfaces. The window list, workspace and spaces given to
 * callers are the same objects the script runner works with. Construction runs in dependency
 * order: the event connection is opened with the display, the services take one or both, and the
 * script runner comes last because it needs three of the services.
 */
#include "platform/x11/X11SystemServices.h"

#include "platform/system/CommandRunner.h"
#include "platform/system/TerminalScriptRunner.h"
#include "platform/system/TerminalTitleMarker.h"
#include "platform/x11/xcb/DesktopSpaces.h"
#include "platform/x11/xcb/DisplayBell.h"
#include "platform/x11/xcb/DesktopWorkspace.h"
#include "platform/x11/xcb/DisplayWindowList.h"
#include "platform/x11/xcb/KeyGrabs.h"
#include "platform/x11/xcb/LayoutKeyNames.h"
#include "platform/x11/xcb/ScreenSaverIdle.h"

namespace gp {

namespace {
// The script runner with what its jumps use kept alive beside it.
class OwningScriptRunner final : public ScriptRunner {
 public:
  // The parameters are moved into the members first, so the runner is built from the members; the
  // parameters are empty by then. Without markTitles it gets a null marker.
  OwningScriptRunner(const ProcessTable& processes, std::shared_ptr<WindowList> windows,
                     std::shared_ptr<Workspace> workspace, std::shared_ptr<Spaces> spaces,
                     std::shared_ptr<CommandRunner> commands, std::vector<std::shared_ptr<TerminalTabService>> tabs,
                     bool markTitles)
      : windows_(std::move(windows)), workspace_(std::move(workspace)), spaces_(std::move(spaces)),
        commands_(std::move(commands)),
        runner_({processes, *windows_, *workspace_, *spaces_, *commands_, std::move(tabs),
                 markTitles ? &marker_ : nullptr}) {}
  Expected<std::string> run(const std::string& script) override { return runner_.run(script); }

 private:
  std::shared_ptr<WindowList> windows_;
  std::shared_ptr<Workspace> workspace_;
  std::shared_ptr<Spaces> spaces_;
  std::shared_ptr<CommandRunner> commands_;
  DeviceTitleMarker marker_;
  // Declared last because it is built from the objects above and the address of marker_. Members
  // are initialized in declaration order and destroyed in reverse, so the runner is made after
  // what it uses and goes before it.
  TerminalScriptRunner runner_;
};
}  // namespace

struct X11SystemServices::Impl {
  std::shared_ptr<x11::SystemDisplay> display;
  std::shared_ptr<x11::SystemEvents> events;
  std::shared_ptr<WindowList> windowList;
  std::shared_ptr<Spaces> spaces;
  std::shared_ptr<Workspace> workspace;
  std::shared_ptr<HotKeys> hotKeys;
  // Kept as the concrete type because hasIdleTime() asks it for available(); idleTime() hands it
  // out as the plain interface.
  std::shared_ptr<x11::ScreenSaverIdle> idle;
  std::shared_ptr<ScriptRunner> scripts;
  std::shared_ptr<Beeper> bell;
  std::shared_ptr<KeyNames> keyNames;
};

X11SystemServices::X11SystemServices(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
X11SystemServices::~X11SystemServices() = default;

// Fails with the error of whichever connection could not be opened, before any service is made.
// The options are taken by value so that their callbacks and terminal list can be moved into the
// services.
Expected<std::unique_ptr<X11SystemServices>> X11SystemServices::connect(MainLoop& loop,
                                                                        const ProcessTable& processes,
                                                                        X11SystemOptions options) {
  auto display = x11::SystemDisplay::open(options.display, options.scale, processes);
  if (!display) return display.error();
  auto events = x11::SystemEvents::open(options.display, loop, *display);
  if (!events) return events.error();
  auto impl = std::make_unique<Impl>();
  impl->display = *display;
  impl->events = *events;
  impl->windowList = std::make_shared<x11::DisplayWindowList>(impl->display, impl->events);
  impl->spaces = std::make_shared<x11::DesktopSpaces>(impl->display);
  impl->workspace = std::make_shared<x11::DesktopWorkspace>(
      impl->display, impl->events, x11::WorkspaceHooks{std::move(options.identify), std::move(options.launcher)});
  impl->hotKeys = std::make_shared<x11::KeyGrabs>(impl->events);
  impl->idle = std::make_shared<x11::ScreenSaverIdle>(impl->display);
  impl->bell = std::make_shared<x11::DisplayBell>(impl->display);
  impl->keyNames = x11::LayoutKeyNames::create(impl->events);
  // create() may come back empty; the US names then stand in, so keyNames() always has an object
  // to return.
  if (!impl->keyNames) impl->keyNames = std::make_shared<UsLayoutKeyNames>();
  auto commands = options.commands ? options.commands : std::make_shared<ProcessCommandRunner>();
  impl->scripts = std::make_shared<OwningScriptRunner>(processes, impl->windowList, impl->workspace, impl->spaces,
                                                       std::move(commands), std::move(options.terminalTabs),
                                                       options.markTerminalTitles);
  // The constructor is private, which rules out make_unique here.
  return std::unique_ptr<X11SystemServices>(new X11SystemServices(std::move(impl)));
}

// Each getter shares ownership, so a service a caller still holds stays alive after this object is
// destroyed.
std::shared_ptr<WindowList> X11SystemServices::windowList() const { return impl_->windowList; }
std::shared_ptr<Spaces> X11SystemServices::spaces() const { return impl_->spaces; }
std::shared_ptr<Workspace> X11SystemServices::workspace() const { return impl_->workspace; }
std::shared_ptr<HotKeys> X11SystemServices::hotKeys() const { return impl_->hotKeys; }
std::shared_ptr<IdleTime> X11SystemServices::idleTime() const { return impl_->idle; }
std::shared_ptr<ScriptRunner> X11SystemServices::scriptRunner() const { return impl_->scripts; }
std::shared_ptr<Beeper> X11SystemServices::beeper() const { return impl_->bell; }
std::shared_ptr<KeyNames> X11SystemServices::keyNames() const { return impl_->keyNames; }
bool X11SystemServices::hasIdleTime() const { return impl_->idle->available(); }

std::int64_t X11SystemServices::windowListReadings() const { return impl_->display->windowReadings(); }

}  // namespace gp
