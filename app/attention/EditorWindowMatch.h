#pragma once
// Which editor window holds a session's project, decided from the window
// titles alone: the session's folder and its parents up to the home folder
// are looked for first as a whole part of a title, then as a word of its own
// anywhere in a title (never as the start or end of a longer name).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

// The folder names of `cwd`, deepest first, up to (not including) the home
// folder: "/home/me/proj/src" gives src, proj. A path outside the home folder
// gives as many trailing names as are longer than the home folder's path.
std::vector<std::string> folderComponents(std::string_view cwd, std::string_view home);

struct WindowTitle {
  std::uint32_t wid = 0;
  std::string title;
};

// The first component that some title has as a whole segment, in the first
// such window of `windows`; failing that, the first component some title
// holds as a whole name (`containsAsWholeName`). None when neither finds one.
std::optional<std::uint32_t> matchProjectWindow(const std::vector<std::string>& components,
                                                const std::vector<WindowTitle>& windows);

}  // namespace gp
