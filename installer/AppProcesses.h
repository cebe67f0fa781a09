#pragma once
// Running copies of the app: on this system the processes of the same user
// whose executable (the target of /proc/<pid>/exe) is a program named
// "glimmerpod", wherever it lies: the installed bundle, an older bundle, a
// build tree. Only the executable's own name counts, never the command line,
// so nothing that merely mentions the app (an editor, a shell, the hook
// helper "glimmerpod-hook", this installer) is ever taken for it. The
// installer reads /proc itself because it shares no code with the app.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace gp::installer {

inline constexpr std::string_view kAppExecutableName = "glimmerpod";

// Ascending pids; never this process. Processes of another user (the owner
// of /proc/<pid> differs from `uid`) and processes that cannot be inspected
// (zombies, ones that ended meanwhile) are not listed. A `within` folder
// keeps only executables below it (a test root never reaches a copy running
// elsewhere); "/" or a folder that names nothing keeps none.
std::vector<pid_t> appProcesses(const std::string& within = {}, const std::string& procRoot = "/proc");
std::vector<pid_t> appProcesses(const std::string& within, const std::string& procRoot, uid_t uid);

// The last path component of an executable as /proc names it, without the
// " (deleted)" a replaced or removed program gets.
std::string executableName(std::string_view exeTarget);

// Whether `executable` is `folder` itself or lies below it (whole path components).
bool liesInside(const std::string& executable, const std::string& folder);

}  // namespace gp::installer
