#pragma once
// How a desktop names the applications whose windows it lists: by the same
// registry discovery uses, so a terminal's windows belong to the host a row
// names, and how it opens a folder in an editor (through the editor's
// command-line launcher).
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gp {

class ProcessTable;

// The application identifier of a process ("" for none); ours for this process.
std::function<std::string(pid_t)> applicationIdentifier(const ProcessTable& processes);

// The launcher (program and first arguments) that opens files in the
// application of that identifier; none when it has no known launcher.
std::optional<std::vector<std::string>> editorLauncher(const std::string& applicationId);

// This program's own path, for what the desktop starts back (GNOME's
// keybindings); "glimmerpod" when /proc cannot say.
std::string ownProgramPath();

}  // namespace gp
