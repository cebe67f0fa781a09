// Entry of the tray app. Reads one optional argument, `--hotkey <word>`
// (CommandLine.h). Makes sure it is the only copy of the user (a later start
// asks this one to open its window, or to run the hot key's action, and
// ends), builds the services once and runs the program (Program.h).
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

int main(int argc, char** argv) {
  const auto command = gp::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command) {
    std::fprintf(stderr, "glimmerpod: %s\n%s\n", command.error().message.c_str(), gp::kUsage);
    return 2;
  }
  gp::shareOneAllocatorArena();
  // Before any thread starts.
  gp::StopSignals signals;
  // A closed standard error must not end the app on the next log line.
  signal(SIGPIPE, SIG_IGN);

  gp::LinuxAppServices platform;
  for (const std::string& problem : platform.problems()) platform.log().log("GP app:", problem);

  // Before any window or tray icon: a second copy only asks the first to open again.
  gp::SingleInstance instance(gp::InstancePlace::forUser(platform.environment(), platform.home()), platform.log());
  if (instance.anotherCopyRuns()) {
    return command->hotKey ? instance.handOverHotKey(*command->hotKey) : instance.handOver();
  }
  // A hot key's press is for a running copy; it does not start the app.
  if (command->hotKey) {
    platform.log().log("GP app:", "no running copy to hand the hot key to");
    return 1;
  }
  return gp::runProgram(platform, instance, signals);
}
