#pragma once
// The app once it knows it is the only copy of the user: the desktop and its
// one application object, the settings, the controller with the real shell,
// focus ring and attention, run until SIGINT, SIGTERM or Quit, then taken
// down in its order. It ends within a second of a signal whatever a scan is
// doing: the scan gives up at its stop flag, and a scan stuck in a read that
// does not return is not waited for. Returns the process's exit status.
namespace gp {

class LinuxAppServices;
struct DesktopChoice;
class SingleInstance;
class StopSignals;

int runProgram(LinuxAppServices& platform, SingleInstance& instance, StopSignals& signals,
               const DesktopChoice& desktops);

}  // namespace gp
