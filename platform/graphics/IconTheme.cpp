/*
 * Turns icon names into files and files into pictures. icon() answers from its cache or calls
 * lookup(), which walks the named theme and its parents through inTheme(), then hicolor, then the
 * fallback folders. For each theme on the way, theme() supplies the parsed index and closest()
 * picks the file. Both caches keep failures as well as finds; a change of theme name empties the
 * icons but not the parsed themes.
 */
#include "platform/graphics/IconTheme.h"

#include <climits>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/PictureAtSize.h"

namespace gp {

namespace {

constexpr const char* kHicolor = "hicolor";
constexpr const char* kExtensions[] = {".png", ".svg"};
// A theme's own parents are at depth 1. The visited set already ends loops; this bounds the
// recursion along a long chain of different themes.
constexpr int kMaxInheritance = 16;

// A theme or icon name is one plain folder or file name.
bool plainName(const std::string& name) {
  // The name is joined into a path, so a slash or a leading dot, as in "../x", could lead out of
  // the theme's folder. Names from a theme's Inherits list pass through here too.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos && name.size() < 256;
}

bool isFile(const std::string& path) {
  auto info = files::stat(path);
  return info && info->kind == files::FileInfo::Kind::Regular;
}

bool isFolder(const std::string& path) {
  auto info = files::stat(path);
  return info && info->kind == files::FileInfo::Kind::Directory;
}

// An unset or empty variable takes the fallback. Empty and relative items are dropped: "/a::b:/c"
// gives "/a" and "/c".
std::vector<std::string> pathList(const std::optional<std::string>& value, const char* fallback) {
  std::string text = value && !value->empty() ? *value : fallback;
  std::vector<std::string> out;
  size_t start = 0;
  // After a trailing colon start equals the length, where substr still gives an empty item; the
  // loop then ends at the break.
  while (start <= text.size()) {
    size_t colon = text.find(':', start);
    std::string item = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!item.empty() && item.front() == '/') out.push_back(item);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

}  // namespace

IconThemeOptions IconThemeOptions::forUser(const Environment& env, const std::string& home) {
  IconThemeOptions options;
  options.baseDirs.push_back(files::joinPath(home, ".icons"));
  auto data = env.get("XDG_DATA_HOME");
  options.baseDirs.push_back(data && !data->empty() && data->front() == '/' ? files::joinPath(*data, "icons")
                                                                           : files::joinPath(home, ".local/share/icons"));
  for (const std::string& dir : pathList(env.get("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
    options.baseDirs.push_back(files::joinPath(dir, "icons"));
  options.fallbackDirs.push_back("/usr/share/pixmaps");
  return options;
}

IconTheme::IconTheme(IconThemeOptions options) : options_(std::move(options)) {}

void IconTheme::setThemeName(const std::optional<std::string>& name) {
  std::string wanted = name && plainName(*name) ? *name : std::string();
  // Setting the same theme again keeps the icons and the generation, so views need not redraw. A
  // missing name and a refused one both become the empty string.
  if (wanted == theme_) return;
  theme_ = std::move(wanted);
  icons_.clear();
  ++generation_;
}

const IconTheme::Theme* IconTheme::theme(const std::string& name) {
  auto found = themes_.find(name);
  if (found != themes_.end()) return found->second ? &*found->second : nullptr;
  Theme theme;
  bool indexed = false;
  for (const std::string& base : options_.baseDirs) {
    std::string root = files::joinPath(base, name);
    if (!isFolder(root)) continue;
    // Each base that has the folder counts, even one without an index, since a theme's icons may
    // be spread over several bases.
    theme.roots.push_back(root);
    // The first index.theme found describes the theme for every base.
    if (!indexed) {
      auto text = files::readFile(files::joinPath(root, "index.theme"), 1 << 20);
      if (text) {
        theme.index = IconThemeIndex::parse(*text);
        indexed = true;
      }
    }
  }
  // The slot is made even when no index was found, so a missing theme is not searched for on disk
  // again. Map nodes stay put, so the pointer returned here outlasts the insertions inTheme()
  // causes while it visits parents.
  auto& slot = themes_[name];
  if (indexed) slot = std::move(theme);
  return slot ? &*slot : nullptr;
}

std::optional<std::string> IconTheme::closest(const Theme& theme, const std::string& name, int size, int scale) {
  for (const IconThemeDirectory& dir : theme.index.directories) {
    // A folder that serves the request as it is wins over all others, in the index's order, then
    // by base, then PNG before SVG.
    if (!dir.matches(size, scale)) continue;
    for (const std::string& root : theme.roots)
      for (const char* ext : kExtensions) {
        std::string path = files::joinPath(files::joinPath(root, dir.path), name + ext);
        if (isFile(path)) return path;
      }
  }
  std::optional<std::string> best;
  int nearest = INT_MAX;
  for (const IconThemeDirectory& dir : theme.index.directories) {
    int distance = dir.distance(size, scale);
    // Folders no nearer than the best are passed over before any file is touched, so a tie goes to
    // the one listed first: for 24, fixed folders of 16 and 32 are both 8 away.
    if (distance >= nearest) continue;
    for (const std::string& root : theme.roots)
      for (const char* ext : kExtensions) {
        std::string path = files::joinPath(files::joinPath(root, dir.path), name + ext);
        // Once a file is found, nearest equals distance, so the folder's remaining bases and
        // extensions are not tried.
        if (distance < nearest && isFile(path)) {
          best = path;
          nearest = distance;
        }
      }
  }
  return best;
}

std::optional<std::string> IconTheme::inTheme(const std::string& name, const std::string& icon, int size, int scale,
                                              std::set<std::string>& visited, int depth) {
  // Marked before the search, so themes that inherit from each other end here, and one reached by
  // two routes is searched once.
  if (depth > kMaxInheritance || !visited.insert(name).second) return std::nullopt;
  const Theme* t = theme(name);
  if (!t) return std::nullopt;
  if (auto found = closest(*t, icon, size, scale)) return found;
  for (const std::string& parent : t->index.inherits)
    if (plainName(parent))
      if (auto found = inTheme(parent, icon, size, scale, visited, depth + 1)) return found;
  return std::nullopt;
}

std::optional<std::string> IconTheme::lookup(const std::vector<std::string>& names, int size, int scale) {
  if (size <= 0 || scale <= 0) return std::nullopt;
  for (const std::string& name : names) {
    if (!plainName(name)) continue;
    // Fresh for each name but shared by both searches below, so hicolor is not searched twice when
    // the theme inherits from it. A name is tried everywhere before the next one is considered.
    std::set<std::string> visited;
    if (!theme_.empty())
      if (auto found = inTheme(theme_, name, size, scale, visited, 0)) return found;
    if (auto found = inTheme(kHicolor, name, size, scale, visited, 0)) return found;
    for (const std::string& dir : options_.fallbackDirs)
      for (const char* ext : kExtensions) {
        std::string path = files::joinPath(dir, name + ext);
        if (isFile(path)) return path;
      }
  }
  return std::nullopt;
}

std::shared_ptr<const Image> IconTheme::icon(const std::vector<std::string>& names, int size, int scale) {
  std::string key;
  // The newline keeps lists apart: "a", "b" and "ab" would otherwise share a key.
  for (const std::string& name : names) key += name + '\n';
  // The entry starts out null and stays so if anything below fails, so a missing icon is not
  // looked for again until the theme changes.
  auto slot = icons_.try_emplace({key, size, scale});
  if (!slot.second) return slot.first->second;
  if (auto path = lookup(names, size, scale)) {
    if (auto image = importPictureAt(*path, size * scale, options_.pixbufLibrary)) {
      image->setScale(scale);
      slot.first->second = std::make_shared<const Image>(std::move(*image));
    }
  }
  return slot.first->second;
}

}  // namespace gp
