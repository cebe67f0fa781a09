#pragma once
// The editor extension's terminal manifests: every file in the data folder
// named "terminals-" + anything + ".json", each a JSON array of
// {"pid": number, "name": text}, one object per integrated terminal of one
// editor window. Joined, they say which shells carry a terminal name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gp {

// Normalised terminal name (normalizeTerminalName) -> the shell pids that
// carry it, in the order met (files in name order). A terminal listed twice
// gives its pid twice, so its name no longer has a single owner.
using TerminalManifest = std::map<std::string, std::vector<std::int32_t>, std::less<>>;

// A file that cannot be read, is not JSON or is not an array of objects is
// skipped whole; an object without a numeric "pid" (its integer part is used;
// outside the 32-bit range: skipped) or a text "name" is skipped. A missing
// folder gives an empty manifest.
TerminalManifest loadTerminalManifests(const std::string& dataDir);

}  // namespace gp
