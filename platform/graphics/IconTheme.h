#pragma once
// Icons from the desktop's icon theme, found as the freedesktop icon theme
// lookup finds them: in the named theme's folders (index.theme), then in the
// themes it inherits from, then in hicolor, then among the loose pictures of
// the fallback folders; a folder whose size serves the request exactly
// first, else the nearest. PNG pictures decode here, SVG ones through
// gdk-pixbuf when its loader is installed. Each answer is kept, so a row
// drawn again costs a map look-up. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/IconThemeIndex.h"
#include "platform/graphics/Image.h"

namespace gp {

class Environment;

struct IconThemeOptions {
  // Searched in order for "<base>/<theme>/…".
  std::vector<std::string> baseDirs;
  // Loose "<name>.png"/".svg" pictures, the last resort.
  std::vector<std::string> fallbackDirs;
  std::string pixbufLibrary;  // empty: the system's

  // The freedesktop icon theme places: ~/.icons, $XDG_DATA_HOME/icons,
  // each of $XDG_DATA_DIRS/icons; /usr/share/pixmaps.
  static IconThemeOptions forUser(const Environment& env, const std::string& home);
};

class IconTheme {
 public:
  explicit IconTheme(IconThemeOptions options);

  // The desktop's theme; none, empty or a name that is not a plain folder
  // name: hicolor alone. A change forgets every kept icon.
  void setThemeName(const std::optional<std::string>& name);
  const std::string& themeName() const { return theme_; }
  // Counts the changes of theme, for views that keep what they drew.
  uint64_t generation() const { return generation_; }

  // The file of the first of `names` found for `size` points at `scale`.
  std::optional<std::string> lookup(const std::vector<std::string>& names, int size, int scale);
  // That file's picture, `size` × `scale` pixels square at `scale`; none
  // when no name is found or its file cannot be decoded.
  std::shared_ptr<const Image> icon(const std::vector<std::string>& names, int size, int scale);

 private:
  struct Theme {
    std::vector<std::string> roots;  // "<base>/<name>" that exist
    IconThemeIndex index;
  };
  const Theme* theme(const std::string& name);
  std::optional<std::string> inTheme(const std::string& theme, const std::string& name, int size, int scale,
                                     std::set<std::string>& visited, int depth);
  std::optional<std::string> closest(const Theme& theme, const std::string& name, int size, int scale);

  IconThemeOptions options_;
  std::string theme_;
  uint64_t generation_ = 0;
  std::map<std::string, std::optional<Theme>> themes_;
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<const Image>> icons_;
};

}  // namespace gp
