// The colour chooser: picks in the area and on the strip, the hex field, the
// recent colours, the whole panel from the keyboard, and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/ColorHex.h"
#include "platform/ui/ColorChooserView.h"
#include "platform/ui/ColorHueStrip.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/ColorPlaneView.h"
#include "platform/ui/ColorSwatchView.h"
#include "platform/ui/SearchField.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

class ColorPanelTest : public WindowFixture {
 protected:
  ColorPanelTest() {
    app.activate();  // keys go to the key window of the active application
    panel.setAction([this](Color c) { got.push_back(c); });
    panel.setContinuous(true);
  }
  ColorChooserView& chooser() { return static_cast<ColorChooserView&>(*panel.contentView()); }
  Responder* keyboard() { return panel.firstResponder(); }
  void type(const std::string& text) {
    for (char ch : text) presenter.pressKey(0, std::string(1, ch));
  }
  void key(uint16_t code, Modifiers mods = 0) { presenter.pressKey(code, "", mods); }
  static Point at(const Rect& r, double fx, double fy) {  // fy from the bottom, screen y up
    return {r.minX() + fx * r.size.width, r.minY() + fy * r.size.height};
  }
  static void expectNear(const Hsb& a, const Hsb& b) {
    EXPECT_NEAR(a.h, b.h, 1e-6);
    EXPECT_NEAR(a.s, b.s, 1e-6);
    EXPECT_NEAR(a.b, b.b, 1e-6);
  }

  ColorPanel& panel = app.sharedColorPanel();
  std::vector<Color> got;
};

TEST_F(ColorPanelTest, TheAreaPicksSaturationAndBrightnessAndTheStripPicksHue) {
  panel.setColor(Color::rgb(1, 0, 0));
  panel.makeKeyAndOrderFront();
  EXPECT_TRUE(got.empty());
  const Rect area = panel.planeRectOnScreen(), strip = panel.hueRectOnScreen();
  ASSERT_FALSE(area.isEmpty());
  ASSERT_FALSE(strip.isEmpty());

  // Right edge, halfway up: full saturation, half brightness, the hue kept.
  presenter.click(at(area, 1, 0.5));
  ASSERT_EQ(got.size(), 2u);  // the press and the release
  expectNear(panel.hsb(), {0, 1, 0.5});
  EXPECT_EQ(hexString(got.back()), "#800000");
  // Beyond the area while dragging: clamped to its edge.
  got.clear();
  presenter.drag(at(area, 0.5, 0.5), {area.minX() - 40, area.maxY() + 40}, 2);
  expectNear(panel.hsb(), {0, 0, 1});
  EXPECT_EQ(hexString(panel.color()), "#FFFFFF");
  EXPECT_EQ(got.size(), 4u);

  // A third along the strip is green; white keeps its saturation 0, so set
  // a full colour first.
  presenter.click(at(area, 1, 1));
  presenter.click(at(strip, 1.0 / 3, 0.5));
  expectNear(panel.hsb(), {1.0 / 3, 1, 1});
  EXPECT_EQ(hexString(panel.color()), "#00FF00");

  // Not continuous: one pick, on release.
  got.clear();
  panel.setContinuous(false);
  presenter.drag(at(strip, 0.1, 0.5), at(strip, 2.0 / 3, 0.5), 3);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(hexString(got[0]), "#0000FF");
  // The hex field follows every pick.
  EXPECT_EQ(chooser().hexField().stringValue(), "#0000FF");
}

TEST_F(ColorPanelTest, EveryPartWorksFromTheKeyboard) {
  panel.setColor(colorFromHex("#804040").value());
  panel.makeKeyAndOrderFront();
  const Hsb start = panel.hsb();
  ASSERT_EQ(keyboard(), &chooser().plane()) << "the area takes the keyboard when the panel opens";

  struct Step {
    const char* what;
    uint16_t key;
    Modifiers mods;
    Hsb change;
  };
  const Step area[] = {
      {"right: more saturation", keycode::kRightArrow, 0, {0, 0.01, 0}},
      {"up: brighter", keycode::kUpArrow, 0, {0, 0, 0.01}},
      {"shift-down: ten steps darker", keycode::kDownArrow, modifier::kShift, {0, 0, -0.1}},
      {"left", keycode::kLeftArrow, 0, {0, -0.01, 0}},
  };
  Hsb want = start;
  for (const Step& s : area) {
    SCOPED_TRACE(s.what);
    key(s.key, s.mods);
    want = {want.h + s.change.h, want.s + s.change.s, want.b + s.change.b};
    expectNear(panel.hsb(), want);
  }
  EXPECT_EQ(got.size(), 4u) << "each key press is one pick";

  key(keycode::kTab);
  ASSERT_EQ(keyboard(), &chooser().hueStrip());
  key(keycode::kRightArrow, modifier::kShift);
  want.h += 10.0 / 360;
  expectNear(panel.hsb(), want);
  key(keycode::kLeftArrow);
  want.h -= 1.0 / 360;
  expectNear(panel.hsb(), want);

  // The field: Escape empties it, typing a colour picks it at the sixth digit.
  key(keycode::kTab);
  ASSERT_EQ(keyboard(), &chooser().hexField());
  key(keycode::kEscape);
  EXPECT_TRUE(panel.isVisible()) << "the first Escape only empties the field";
  got.clear();
  type("#1e90f");
  EXPECT_TRUE(got.empty()) << "five digits are no colour yet";
  type("f");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(hexString(got[0]), "#1E90FF");
  EXPECT_EQ(chooser().hexField().stringValue(), "#1e90ff") << "the field keeps what was typed";

  // The recent colours: the cursor moves, Return picks.
  key(keycode::kTab);
  ASSERT_EQ(keyboard(), &chooser().recentColors());
  EXPECT_EQ(chooser().hexField().stringValue(), "#1E90FF") << "shown again once it loses the keyboard";
  key(keycode::kRightArrow);
  key(keycode::kRightArrow);
  key(keycode::kReturn);
  EXPECT_EQ(panel.color(), panel.swatches()[2]);
  key(keycode::kRightArrow, modifier::kShift);  // past the end stays on the last
  key(keycode::kRightArrow);
  key(keycode::kRightArrow);
  key(keycode::kRightArrow);
  key(keycode::kSpace);
  EXPECT_EQ(panel.color(), panel.swatches().back());

  // Round again, and back.
  key(keycode::kTab);
  EXPECT_EQ(keyboard(), &chooser().plane());
  key(keycode::kTab, modifier::kShift);
  EXPECT_EQ(keyboard(), &chooser().recentColors());
  key(keycode::kEscape);
  EXPECT_FALSE(panel.isVisible());
}

TEST_F(ColorPanelTest, ThePickedColourJoinsTheRecentOnesWhenThePanelGoes) {
  const std::vector<Color> first = panel.swatches();
  ASSERT_EQ(first.size(), static_cast<size_t>(ColorPanel::kColumns));

  // Shown and closed without a pick: nothing joins.
  panel.setColor(colorFromHex("#123456").value());
  panel.makeKeyAndOrderFront();
  panel.close();
  EXPECT_EQ(panel.swatches(), first);

  // A pick joins at the front once the panel goes, the oldest drops out.
  panel.setColor(colorFromHex("#123456").value());
  panel.makeKeyAndOrderFront();
  panel.userDidPick(colorFromHex("#ABCDEF").value(), true);
  EXPECT_EQ(panel.swatches(), first) << "the row stays put while the panel shows";
  panel.close();
  ASSERT_EQ(panel.swatches().size(), first.size());
  EXPECT_EQ(hexString(panel.swatches()[0]), "#ABCDEF");
  EXPECT_EQ(panel.swatches()[1], first[0]);
  EXPECT_EQ(panel.swatches().back(), first[first.size() - 2]);

  // A recent colour picked again moves to the front, never twice in the row.
  panel.makeKeyAndOrderFront();
  presenter.click(panel.swatchRectOnScreen(3).center());
  const Color third = panel.swatches()[3];
  panel.close();
  EXPECT_EQ(panel.swatches()[0], third);
  EXPECT_EQ(hexString(panel.swatches()[1]), "#ABCDEF");
  EXPECT_EQ(std::count(panel.swatches().begin(), panel.swatches().end(), third), 1);
}

TEST_F(ColorPanelTest, ItDrawsTheAreaForItsHueTheStripAndThePreview) {
  panel.setColor(Color::rgb(0, 0, 1));
  panel.makeKeyAndOrderFront();
  Image img = presenter.renderWindow(panel);
  if (const char* out = std::getenv("GP_COLOR_PANEL_PNG")) (void)presenter.writeWindowPng(panel, out);
  auto local = [&](const Rect& screen, double fx, double fy) {
    const Point p = at(screen, fx, fy);
    return Point{p.x - panel.frame().minX(), p.y - panel.frame().minY()};
  };
  const Rect area = panel.planeRectOnScreen(), strip = panel.hueRectOnScreen();
  // Near the top right of the area: the hue nearly at full strength; bottom:
  // black; top left: white.
  EXPECT_TRUE(isBlue(probe(img, local(area, 0.9, 0.9))));
  const Rgba8 bottom = probe(img, local(area, 0.5, 0.02));
  EXPECT_LT(bottom.r + bottom.g + bottom.b, 30);
  const Rgba8 topLeft = probe(img, local(area, 0.02, 0.97));
  EXPECT_GT(topLeft.r + topLeft.g + topLeft.b, 3 * 235);
  // The strip runs red, green, blue.
  EXPECT_TRUE(isRed(probe(img, local(strip, 0.01, 0.5))));
  EXPECT_TRUE(isGreen(probe(img, local(strip, 1.0 / 3, 0.5))));
  EXPECT_TRUE(isBlue(probe(img, local(strip, 2.0 / 3, 0.5))));
  EXPECT_TRUE(isRed(probe(img, local(strip, 0.99, 0.5))));
}

}  // namespace
}  // namespace gp::wintest
