/*
 * Checks the standard symbol catalogue by rendering glyphs and counting visible pixels instead of
 * comparing stored pictures. Each test asks the shared catalogue for images or sizes, or has it
 * draw through a painter, and measures the result with the two helpers. Painters and sizes work in
 * points but the helpers in pixels, so scale 2 doubles the figures in between.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Painter.h"
#include "platform/graphics/SymbolCatalog.h"

namespace gp {
namespace {

// Counts pixels, not rows: those with alpha above 64 in the rows from `from` up to but excluding
// `to`. Faint edge smoothing is left out.
int inkRows(const Image& img, int from, int to) {
  int n = 0;
  for (int y = from; y < to; ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y).a > 64;
  return n;
}

int ink(const Image& img) { return inkRows(img, 0, img.height()); }

TEST(SymbolCatalogTest, EverySymbolTheViewsNameIsDrawn) {
  const char* used[] = {"xmark", "plus", "checkmark", "chevron.up", "chevron.down", "chevron.right",
                        "chevron.left.forwardslash.chevron.right", "pin", "pin.fill", "pin.slash", "eye.slash",
                        "asterisk", "terminal", "calendar", "clock.arrow.circlepath", "moon.zzz.fill", "display",
                        "chart.bar", "gearshape", "exclamationmark.triangle", "macwindow", "link"};
  const SymbolCatalog& symbols = SymbolCatalog::standard();
  // Together with the loop this ties the list to the catalogue: a symbol added there must be added
  // here too.
  EXPECT_EQ(symbols.names().size(), std::size(used));
  for (const char* name : used) {
    auto img = symbols.image(name, {13, FontWeight::Semibold}, 2);
    ASSERT_TRUE(img) << name;
    EXPECT_GT(ink(*img), 20) << name;
    // Drawn into a larger canvas, no ink falls outside the size it reports.
    Size s = *symbols.size(name, {13, FontWeight::Semibold});
    Image canvas = Image::drawn({s.width + 8, s.height + 8}, 2, [&](Painter& p) {
      symbols.draw(p, name, Rect::make(4, 4, s.width, s.height), FontWeight::Semibold, Color::rgb(0, 0, 0));
    });
    // The box starts at pixel 4 × 2 = 8 and the crop at 6, with 4 added to its size, so smoothing
    // may spill 2 pixels over each side; ink further out makes the counts differ.
    EXPECT_EQ(ink(canvas), ink(canvas.cropped(6, 6, int(s.width * 2) + 4, int(s.height * 2) + 4))) << name;
  }
}

TEST(SymbolCatalogTest, UnknownNamesGiveNothing) {
  const SymbolCatalog& symbols = SymbolCatalog::standard();
  EXPECT_FALSE(symbols.contains("no.such.symbol"));
  EXPECT_FALSE(symbols.image("", {}));
  EXPECT_FALSE(symbols.size("xmark.circle", {}));
  Image canvas = Image::drawn({10, 10}, 1, [&](Painter& p) {
    EXPECT_FALSE(symbols.draw(p, "nope", Rect::make(0, 0, 10, 10), FontWeight::Regular, Color::rgb(0, 0, 0)));
  });
  EXPECT_EQ(ink(canvas), 0);
}

TEST(SymbolCatalogTest, SizeWeightAndOrientationFollowTheConfiguration) {
  const SymbolCatalog& symbols = SymbolCatalog::standard();
  Size small = *symbols.size("xmark", {10, FontWeight::Regular});
  Size large = *symbols.size("xmark", {20, FontWeight::Regular});
  EXPECT_NEAR(large.width / small.width, 2, 1e-9);
  EXPECT_GT(ink(*symbols.image("xmark", {20, FontWeight::Heavy}, 2)),
            ink(*symbols.image("xmark", {20, FontWeight::Thin}, 2)));
  // An upward chevron has its point at the top.
  Image up = *symbols.image("chevron.up", {20, FontWeight::Bold}, 2);
  Image down = *symbols.image("chevron.down", {20, FontWeight::Bold}, 2);
  int h = up.height();
  EXPECT_LT(inkRows(up, 0, h / 3), inkRows(up, 2 * h / 3, h));
  EXPECT_GT(inkRows(down, 0, h / 3), inkRows(down, 2 * h / 3, h));
  // Tinting colours the glyph.
  Image white = *symbols.image("pin.fill", {16, FontWeight::Bold}, 2, Color::white(1));
  // Smoothed edge pixels are partly transparent, so one fully covered pixel in exact white is
  // enough.
  bool sawWhite = false;
  for (int y = 0; y < white.height(); ++y)
    for (int x = 0; x < white.width(); ++x) sawWhite |= white.pixel(x, y) == Rgba8{255, 255, 255, 255};
  EXPECT_TRUE(sawWhite);
  // Drawn into a painter whose space runs upwards it stays upright.
  Image flipped = Image::drawn({20, 20}, 2, [&](Painter& p) {
    // The two calls map y to 20 - y, so a glyph drawn without correction would point down.
    p.translate(0, 20);
    p.scaleBy(1, -1);
    symbols.draw(p, "chevron.up", Rect::make(0, 0, 20, 20), FontWeight::Bold, Color::rgb(0, 0, 0));
  });
  EXPECT_LT(inkRows(flipped, 0, 16), inkRows(flipped, 24, 40));
}

}  // namespace
}  // namespace gp
