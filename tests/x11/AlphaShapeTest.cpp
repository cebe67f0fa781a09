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

// The per-frame scan marks each pixel by its alpha against the threshold and
// says whether any mark changed, over lengths the vector loop splits.
TEST(AlphaShape, NotingShownPixelsMarksEachAndSaysWhetherAnyChanged) {
  for (size_t count : {size_t(1), size_t(7), size_t(31), size_t(64), size_t(67)}) {
    SCOPED_TRACE(count);
    std::vector<uint32_t> pixels(count);
    for (size_t k = 0; k < count; ++k) pixels[k] = uint32_t((k * 37) % 256) << 24;
    std::vector<uint8_t> shown(count, 0);
    const bool anyShows = noteShownPixels(pixels.data(), shown.data(), count, 128);
    bool expectAny = false;
    for (size_t k = 0; k < count; ++k) {
      const uint8_t on = (pixels[k] >> 24) >= 128;
      EXPECT_EQ(shown[k], on) << "pixel " << k;
      expectAny = expectAny || on;
    }
    EXPECT_EQ(anyShows, expectAny);
    EXPECT_FALSE(noteShownPixels(pixels.data(), shown.data(), count, 128)) << "nothing changed since";
    pixels[count - 1] ^= 0x80000000u;  // the last one crosses the threshold
    EXPECT_TRUE(noteShownPixels(pixels.data(), shown.data(), count, 128));
    EXPECT_EQ(shown[count - 1], (pixels[count - 1] >> 24) >= 128);
  }
}

}  // namespace
}  // namespace gp
