/*
 * Forwards workspace queries and commands to the shared desktop, which holds the state. Questions
 * about the front application take two steps: fetch the frontmost pid, then look up its
 * application or focused window. Notifications flow the other way, from desktop events through a
 * filter on their kind to the observer on the main loop.
 */
#include "platform/simulated/SimulatedWorkspace.h"

#include "platform/simulated/MainLoopRelay.h"

namespace gp {

SimulatedWorkspace::SimulatedWorkspace(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop)
    : desktop_(std::move(desktop)), loop_(loop) {}

std::vector<RunningApplication> SimulatedWorkspace::runningApplications() const {
  return desktop_->applications();
}

std::optional<RunningApplication> SimulatedWorkspace::application(pid_t pid) const {
  return desktop_->application(pid);
}

std::optional<RunningApplication> SimulatedWorkspace::frontmostApplication() const {
  auto pid = desktop_->frontmost();
  if (!pid) return std::nullopt;
  return desktop_->application(*pid);
}

Expected<void> SimulatedWorkspace::activate(pid_t pid, std::uint32_t options) {
  return desktop_->activate(pid, options);
}

std::optional<ActiveWindow> SimulatedWorkspace::activeWindow() const {
  auto pid = desktop_->frontmost();
  if (!pid) return std::nullopt;
  // Window 0 stands for a frontmost application without a focused window; an empty result means
  // that no application is frontmost.
  return ActiveWindow{desktop_->focusedWindow(*pid).value_or(0), *pid};
}

Expected<void> SimulatedWorkspace::raiseWindow(std::uint32_t window) { return desktop_->raiseWindow(window); }

Expected<void> SimulatedWorkspace::openURL(const std::string& url) {
  return desktop_->openURL(url);
}

Expected<void> SimulatedWorkspace::open(const std::string& target,
                                        const std::string& desktopId) {
  return desktop_->open(target, desktopId);
}

Subscription SimulatedWorkspace::observe(WorkspaceNotification::Kind kind, Observer fn) {
  using Kind = SimulatedDesktop::Event::Kind;
  using NoteKind = WorkspaceNotification::Kind;
  // The kind is translated once, at subscription, so the filter only has to compare event kinds.
  Kind wanted = Kind::ApplicationActivated;
  switch (kind) {
    case NoteKind::DidActivateApplication:
      wanted = Kind::ApplicationActivated;
      break;
    case NoteKind::ActiveSpaceDidChange:
      wanted = Kind::ActiveSpaceChanged;
      break;
    case NoteKind::DidLaunchApplication:
      wanted = Kind::ApplicationLaunched;
      break;
    case NoteKind::DidTerminateApplication:
      wanted = Kind::ApplicationTerminated;
      break;
  }
  return relayToMainLoop(
      *desktop_, loop_, [wanted](const SimulatedDesktop::Event& e) { return e.kind == wanted; },
      [kind, fn = std::move(fn)](const SimulatedDesktop::Event& e) {
        // The observer gets back the kind it asked for, not the desktop's own event kind.
        fn(WorkspaceNotification{kind, e.application});
      });
}

}  // namespace gp
