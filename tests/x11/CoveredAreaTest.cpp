// Whether the windows above one cover all of it.
#include "platform/x11/CoveredArea.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

// Each case puts rectangles over one window and asks whether their union hides it, so pieces count
// together and may overlap.
TEST(CoveredArea, OnlyWhenNoPixelOfTheWindowIsLeft) {
  // Spans x 100 to 300 and y 100 to 200. The case with a hole leaves x 190 to 200, y 140 to 160
  // bare; starting the last piece at 190 closes it.
  const PixelRect window{100, 100, 200, 100};
  struct Case {
    const char* what;
    std::vector<PixelRect> above;
    bool covered;
  } cases[] = {
      {"nothing above", {}, false},
      {"one larger window", {{0, 0, 1000, 1000}}, true},
      {"exactly its size", {{100, 100, 200, 100}}, true},
      {"one pixel short", {{100, 100, 199, 100}}, false},
      {"two halves together", {{90, 90, 110, 200}, {200, 50, 120, 300}}, true},
      {"four pieces with a hole", {{100, 100, 200, 40}, {100, 160, 200, 40}, {100, 140, 90, 20}, {200, 140, 100, 20}},
       false},
      {"the hole filled", {{100, 100, 200, 40}, {100, 160, 200, 40}, {100, 140, 90, 20}, {190, 140, 110, 20}}, true},
      {"beside it", {{300, 100, 200, 100}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(coveredWhole(window, c.above), c.covered) << c.what;
  EXPECT_FALSE(coveredWhole({0, 0, 0, 0}, {{0, 0, 10, 10}})) << "an empty window is not covered";
}

}  // namespace
}  // namespace gp
