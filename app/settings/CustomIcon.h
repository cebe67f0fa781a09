#pragma once
// A project folder's own icon: an emoji, or a picture file in the icons
// folder of the data directory. A picture wins over an emoji.
#include <compare>
#include <string>

namespace gp {

struct CustomIcon {
  enum class Kind { emoji, image };
  Kind kind = Kind::emoji;
  std::string text;  // the emoji, or the picture's file name

  static CustomIcon emoji(std::string e) { return {Kind::emoji, std::move(e)}; }
  static CustomIcon image(std::string file) { return {Kind::image, std::move(file)}; }
  bool isImage() const { return kind == Kind::image; }
  auto operator<=>(const CustomIcon&) const = default;
};

}  // namespace gp
