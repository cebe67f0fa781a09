#include "app/program/ProgramMain.h"

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/program/CommandLine.h"
#include "app/program/InstancePlace.h"
#include "app/program/LinuxAppServices.h"
#include "app/program/Program.h"
#include "app/program/SingleInstance.h"
#include "app/program/StopSignals.h"
#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/SystemLog.h"

namespace gp {

int programMain(int argc, char** argv, const DesktopChoice& desktops) {
  const auto command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command) {
    std::fprintf(stderr, "glimmerpod: %s\n%s\n", command.error().message.c_str(), kUsage);
    return 2;
  }
  shareOneAllocatorArena();
  // Before any thread starts.
  StopSignals signals;
  // A closed standard error must not end the app on the next log line.
  signal(SIGPIPE, SIG_IGN);

  LinuxAppServices platform;
  for (const std::string& problem : platform.problems()) platform.log().log("GP app:", problem);

  // Before any window or tray icon: a second copy only asks the first to open again.
  SingleInstance instance(InstancePlace::forUser(platform.environment(), platform.home()), platform.log());
  if (instance.anotherCopyRuns()) {
    return command->hotKey ? instance.handOverHotKey(*command->hotKey) : instance.handOver();
  }
  // A hot key's press is for a running copy; it does not start the app.
  if (command->hotKey) {
    platform.log().log("GP app:", "no running copy to hand the hot key to");
    return 1;
  }
  Program program(platform, instance, signals, desktops);
  return program.run();
}

}  // namespace gp
