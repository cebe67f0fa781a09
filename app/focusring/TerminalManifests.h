#pragma once
// The editor extension's terminal manifests: every file in the data folder
// named "terminals-" + anything + ".json", each a JSON array of
// {"pid": number or null, "name": text}, one object per integrated terminal
// of one editor window, in the order the editor opened them (null: a
// terminal without a process of its own). Joined, they say which shells
// carry a terminal name; each on its own, in which order a window's
// terminals were opened.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gp {

// One terminal of a window's list: its shell, none when the entry names
// none (or a pid that is not a 32-bit number), and its normalised name,
// empty when the entry has no text name.
struct ListedTerminal {
  std::optional<std::int32_t> pid;
  std::string name;
  bool operator==(const ListedTerminal&) const = default;
};
// One editor window's terminals, in the order the editor opened them.
using TerminalList = std::vector<ListedTerminal>;

// Normalised terminal name (normalizeTerminalName) -> the shell pids that
// carry it, in the order met (files in name order). A terminal listed twice
// gives its pid twice, so its name no longer has a single owner.
using TerminalManifest = std::map<std::string, std::vector<std::int32_t>, std::less<>>;

// A file that cannot be read, is not JSON or is not an array of objects is
// skipped whole; an object without a numeric "pid" (its integer part is used;
// outside the 32-bit range: skipped) or a text "name" is skipped. A missing
// folder gives an empty manifest.
TerminalManifest loadTerminalManifests(const std::string& dataDir);

// Each file's list, in file-name order, skipped whole as above.
std::vector<TerminalList> loadTerminalLists(const std::string& dataDir);
// The lists joined by name: the entries with a shell and a name.
TerminalManifest manifestByName(const std::vector<TerminalList>& lists);

}  // namespace gp
