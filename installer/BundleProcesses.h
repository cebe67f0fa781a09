#pragma once
// Running copies of an installed bundle: on this system the processes whose
// executable (the target of /proc/<pid>/exe) lies inside the bundle's folder.
// The installer reads /proc itself because it shares no code with the app.
#include <sys/types.h>

#include <string>
#include <vector>

namespace gp::installer {

// Ascending pids; never this process. Processes that cannot be inspected
// (another user's, zombies) are not listed.
std::vector<pid_t> processesInside(const std::string& bundle, const std::string& procRoot = "/proc");

// Whether `executable` is `folder` itself or lies below it (whole path components).
bool liesInside(const std::string& executable, const std::string& folder);

}  // namespace gp::installer
