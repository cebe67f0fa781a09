// The tray's forms of a picture: its pixels as hosts read them, and the one
// size a moving picture goes to a host at.
#include <gtest/gtest.h>

#include "platform/graphics/Painter.h"
#include "platform/tray/TrayIcon.h"

namespace gp {
namespace {

TEST(TrayIconTest, PixelsGoAlphaFirstWithStraightColour) {
  // Half-transparent red over a clear right half: the alpha is not left
  // multiplied into the colour.
  const Image image = Image::drawn({2, 1}, 1, [](Painter& p) {
    p.fill(Path::rect(Rect::make(0, 0, 1, 1)), Color::rgb(1, 0, 0).withAlpha(0.5));
  });
  const TrayPixmap pixmap = trayPixmap(image);
  EXPECT_EQ(pixmap.width, 2);
  EXPECT_EQ(pixmap.height, 1);
  ASSERT_EQ(pixmap.argb.size(), 8u);
  EXPECT_NEAR(pixmap.argb[0], 128, 1);
  EXPECT_EQ(pixmap.argb[1], 255);
  EXPECT_EQ(pixmap.argb[2], 0);
  EXPECT_EQ(pixmap.argb[3], 0);
  EXPECT_EQ(pixmap.argb[4], 0) << "the clear half stays clear";
}

TEST(TrayIconTest, AMovingPictureGoesAtTheSideThatCoversThePanel) {
  struct Case {
    const char* what;
    std::optional<double> panel;
    double scale;
    int side;
  } cases[] = {
      {"a 28-pixel panel: the next size up", 28, 1, 32},
      {"a panel as thick as a size takes it", 24, 1, 24},
      {"a rounding's worth under a size still takes it", 43.6, 1, 44},
      {"a thicker panel than any size: the largest", 140, 2, 96},
      {"no panel: 32 at scale 1", std::nullopt, 1, 32},
      {"no panel: 64 at scale 2", std::nullopt, 2, 64},
      {"no room reserved counts as none", 0, 1.5, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(trayMovingSide(c.panel, c.scale), c.side);
  }
}

}  // namespace
}  // namespace gp
