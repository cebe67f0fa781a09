// A status item's picture laid on its plate for a display without a
// compositor: the rounded outline around what it draws, solid inside with the
// picture blended over it, and nothing outside.
#include <gtest/gtest.h>

#include "platform/graphics/Painter.h"
#include "platform/x11/StatusItemPlate.h"

namespace gp {
namespace {

// A faint capsule 40 × 16 at (4, 4) on a 48 × 24 canvas, with a red dot and
// a gap before the far end, in light or dark paint.
Image capsule(bool dark) {
  Image canvas = Image::drawn({48, 24}, 1, [dark](Painter& p) {
    p.fill(Path::roundedRect(Rect::make(4, 4, 40, 16), 8), dark ? Color::white(1, 0.14) : Color::white(0, 0.06));
    p.fill(Path::ellipse(Rect::make(11, 9, 6, 6)), Color::rgb(1, 0, 0));
  });
  return canvas;
}

bool covered(const std::vector<PixelSpan>& spans, int x, int y) {
  for (const PixelSpan& s : spans)
    if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height) return true;
  return false;
}

TEST(StatusItemPlateTest, ThePlateIsTheRoundedOutlineSolidInsideAndClearOutside) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Image canvas = capsule(dark);
    const std::vector<PixelSpan> plate = layOnPlate(canvas);
    ASSERT_FALSE(plate.empty());
    struct Probe {
      int x, y;
      bool in;
    } probes[] = {
        {24, 12, true},   // the middle
        {34, 12, true},   // the bed between the dot and the far end: clicks land here too
        {5, 12, true},    // the left end's middle
        {42, 12, true},   // the right end's middle
        {24, 4, true},    // the top edge's middle
        {4, 4, false},    // the corners are round
        {43, 19, false},
        {2, 12, false},   // outside what was drawn
        {24, 22, false},
    };
    for (const Probe& p : probes) {
      EXPECT_EQ(covered(plate, p.x, p.y), p.in) << p.x << "," << p.y;
      // Inside: opaque, the picture over the plate; outside: nothing.
      EXPECT_EQ(canvas.pixel(p.x, p.y).a, p.in ? 255 : 0) << p.x << "," << p.y;
    }
    // The plate's colour under a bed of the desktop's paint, the dot over it.
    const Rgba8 bed = canvas.pixel(34, 12), dot = canvas.pixel(14, 12);
    if (dark)
      EXPECT_LT(bed.r, 80);
    else
      EXPECT_GT(bed.r, 200);
    EXPECT_EQ(bed.r, bed.b);
    EXPECT_GT(dot.r, 240);
    EXPECT_LT(dot.g, 20);
    // Each row at most one run: a solid shape, no holes between dot and text.
    for (size_t i = 1; i < plate.size(); ++i) EXPECT_GE(plate[i].y, plate[i - 1].y + plate[i - 1].height);
  }
}

TEST(StatusItemPlateTest, NothingDrawnMakesNoPlate) {
  Image empty(30, 20, 1);
  EXPECT_TRUE(layOnPlate(empty).empty());
}

}  // namespace
}  // namespace gp
