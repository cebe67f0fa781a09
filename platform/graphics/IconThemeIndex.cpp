/*
 * Reads an index in two steps: the text is first gathered into groups of keys, then the folders
 * named in the main group are looked up among them, so groups may come in any order. The folder
 * values it builds then answer matches() for a direct fit and distance() for the nearest one.
 */
#include "platform/graphics/IconThemeIndex.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace gp {

namespace {

// Carriage returns go too, so files with CRLF line ends read the same.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> commaList(std::string_view s) {
  std::vector<std::string> out;
  while (!s.empty()) {
    size_t comma = s.find(',');
    std::string_view item = trimmed(s.substr(0, comma));
    if (!item.empty()) out.emplace_back(item);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return out;
}

// A positive number, else `fallback`.
int number(const std::map<std::string, std::string, std::less<>>& keys, std::string_view key, int fallback) {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  int value = 0;
  auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  // The whole text must be a number: "48px", "0", "-3" and a value too large for int all give the
  // fallback.
  if (error != std::errc() || end != it->second.data() + it->second.size() || value <= 0) return fallback;
  return value;
}

}  // namespace

bool IconThemeDirectory::matches(int wanted, int wantedScale) const {
  // Scales must be equal here, while distance() compares pixels: a fixed 32 folder at scale 1 does
  // not match 16 at scale 2, yet its distance is 0.
  if (scale != wantedScale) return false;
  switch (type) {
    case Type::Fixed: return size == wanted;
    case Type::Scalable: return minSize <= wanted && wanted <= maxSize;
    // With size 48 and threshold 2, this serves 46 to 50.
    case Type::Threshold: return size - threshold <= wanted && wanted <= size + threshold;
  }
  return false;
}

int IconThemeDirectory::distance(int wanted, int wantedScale) const {
  const int want = wanted * wantedScale;
  switch (type) {
    case Type::Fixed: return std::abs(size * scale - want);
    case Type::Scalable:
      if (want < minSize * scale) return minSize * scale - want;
      // A folder for 16…64 at scale 1, asked for 96 at scale 1, is 32 pixels away.
      if (want > maxSize * scale) return want - maxSize * scale;
      return 0;
    case Type::Threshold:
      // How far past the threshold's edge (the freedesktop lookup's own formula
      // reads MinSize and MaxSize here, which a threshold folder never sets).
      if (want < (size - threshold) * scale) return (size - threshold) * scale - want;
      if (want > (size + threshold) * scale) return want - (size + threshold) * scale;
      return 0;
  }
  return 0;
}

IconThemeIndex IconThemeIndex::parse(std::string_view text) {
  // Each group's keys, in the order the groups come.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> groups;
  std::string group;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    // A lone bracket fails this test, so the line has at least two characters and the length below
    // cannot wrap. "[]" gives an empty group name, whose keys are skipped like those before the
    // first group.
    if (line.front() == '[' && line.back() == ']') {
      group = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || group.empty()) continue;
    std::string key(trimmed(line.substr(0, equals)));
    // emplace leaves an existing key alone, so the first of two equal keys counts, and a group
    // that appears twice is merged into one.
    groups[group].emplace(std::move(key), std::string(trimmed(line.substr(equals + 1))));
  }

  IconThemeIndex index;
  auto main = groups.find("Icon Theme");
  if (main == groups.end()) return index;
  const auto& keys = main->second;
  auto list = [&](std::string_view key) {
    auto it = keys.find(key);
    return it == keys.end() ? std::vector<std::string>{} : commaList(it->second);
  };
  index.inherits = list("Inherits");
  // The folders keep the order of these lists, scaled ones last, because the group map sorts by
  // name. IconTheme settles ties by this order.
  std::vector<std::string> folders = list("Directories");
  for (std::string& scaled : list("ScaledDirectories")) folders.push_back(std::move(scaled));
  // commaList() yields no empty items, which the front() below relies on.
  for (const std::string& folder : folders) {
    // A folder that climbs out of the theme is refused.
    if (folder.find("..") != std::string::npos || folder.front() == '/') continue;
    auto found = groups.find(folder);
    if (found == groups.end()) continue;
    const auto& d = found->second;
    IconThemeDirectory dir;
    dir.path = folder;
    dir.size = number(d, "Size", 0);
    // Zero means the size was missing or unreadable; number() never returns it for a size that was
    // read.
    if (dir.size == 0) continue;
    dir.scale = number(d, "Scale", 1);
    auto type = d.find("Type");
    // A missing type and an unknown one both end as Threshold.
    std::string_view t = type == d.end() ? "Threshold" : std::string_view(type->second);
    dir.type = t == "Fixed" ? IconThemeDirectory::Type::Fixed
               : t == "Scalable" ? IconThemeDirectory::Type::Scalable
                                 : IconThemeDirectory::Type::Threshold;
    // Without bounds of its own, a scalable folder serves just its nominal size.
    dir.minSize = number(d, "MinSize", dir.size);
    dir.maxSize = number(d, "MaxSize", dir.size);
    dir.threshold = number(d, "Threshold", 2);
    index.directories.push_back(std::move(dir));
  }
  return index;
}

}  // namespace gp
