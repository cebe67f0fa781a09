// Cutting a window to the pixels it shows: runs per row, grown downwards
// while they repeat, faint pixels left out.
#include "platform/x11/AlphaShape.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

// An image from rows of characters: '#' opaque, '+' faint (alpha 32), '.' clear.
Image picture(const std::vector<std::string>& rows) {
  Image image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      uint8_t a = rows[y][x] == '#' ? 255 : rows[y][x] == '+' ? 32 : 0;
      image.setPixel(int(x), int(y), Rgba8{a, 0, 0, a});
    }
  return image;
}

TEST(AlphaShape, VisibleSpansOfPictures) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<PixelSpan> spans;
  } cases[] = {
      {"clear", {"....", "...."}, {}},
      {"full", {"###", "###"}, {{0, 0, 3, 2}}},
      {"ring",
       {"#####", "#...#", "#...#", "#####"},
       {{0, 0, 5, 1}, {0, 1, 1, 2}, {4, 1, 1, 2}, {0, 3, 5, 1}}},
      {"faint glow left out", {"+##+", "+..+"}, {{1, 0, 2, 1}}},
      {"runs that move", {"##..", ".##.", "..##"}, {{0, 0, 2, 1}, {1, 1, 2, 1}, {2, 2, 2, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(visibleSpans(picture(c.rows), 64), c.spans) << c.what;
}

}  // namespace
}  // namespace gp
