#pragma once
// One icon theme's index.theme: the themes it inherits from and its icon
// folders, each with the nominal size, scale and how far from that size it
// serves (Fixed, Scalable between a minimum and maximum, or Threshold).
// Pure text in, values out; anything it cannot read takes the documented
// default, and a folder without a size is left out.
#include <string>
#include <string_view>
#include <vector>

namespace gp {

struct IconThemeDirectory {
  enum class Type { Fixed, Scalable, Threshold };
  std::string path;  // relative to the theme's folder
  int size = 0;
  int scale = 1;
  Type type = Type::Threshold;
  int minSize = 0, maxSize = 0, threshold = 2;

  // Whether an icon here serves `size` at `scale` as it is.
  bool matches(int size, int scale) const;
  // How far an icon here is from `size` at `scale`, in pixels.
  int distance(int size, int scale) const;
};

struct IconThemeIndex {
  std::vector<std::string> inherits;
  std::vector<IconThemeDirectory> directories;

  static IconThemeIndex parse(std::string_view text);
};

}  // namespace gp
