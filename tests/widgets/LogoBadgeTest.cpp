// The project badge: the recipe of every mode, the tile a view builds from
// it in both themes and appearances, and the rule that an equal mode changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings/Status.h"
#include "app/widgets/LogoBadge.h"
#include "platform/graphics/GradientLayer.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp {
namespace {

using K = BadgeMode::Kind;
using test::layerNamed;

// Checks the badge at two levels: the recipe, a plain description of colours and glyph computed
// from a mode and the settings, and the layers a live badge builds from it. The recipe tests
// compare against fixed expectations; the layer tests then take the recipe as the reference for
// the tile. The last test reconfigures a single badge to show when it repaints. Pictures are real
// files written into the fixture's icon directory, so a recipe can load them by name.
class LogoBadgeTest : public test::WidgetFixture {
 protected:
  // A 4 x 4 red picture under a name the icon store accepts.
  std::string writePicture() {
    const std::string name = "0A1B2C3D-0000-4000-8000-00000000CAFE.png";
    std::filesystem::create_directories(settings.iconsDir());
    // Four by four pixels of four bytes, all zero at first; the loop then sets bytes 0 and 3 of
    // each pixel, red and alpha, to 255.
    std::vector<uint8_t> red(4 * 4 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string. A failed write is recorded, and the name is still handed
    // back.
    EXPECT_TRUE(Image::fromRgba(4, 4, red)->writePng(settings.iconsDir() + "/" + name));
    return name;
  }
  // Moves each channel, alpha included, the fraction `f` of the way to `to`: 0.2 moved 0.18 toward
  // 1 gives 0.2 + 0.8 * 0.18 = 0.344.
  static Color mixed(const Color& c, double f, const Color& to) {
    return Color::rgb(c.r + (to.r - c.r) * f, c.g + (to.g - c.g) * f, c.b + (to.b - c.b) * f, c.a + (to.a - c.a) * f);
  }
  // Which glyph views show.
  static std::vector<std::string> glyphs(const View& badge) {
    std::vector<std::string> out;
    // The names come out in this fixed order, which expected lists must follow. All four layers
    // have to exist even when hidden, since the lookup result is dereferenced unchecked.
    for (const char* name : {"monogram", "symbol", "emoji", "photo"})
      if (!layerNamed(badge, name)->hidden) out.push_back(name);
    return out;
  }
};

TEST_F(LogoBadgeTest, EveryModeHasItsColoursAndOneGlyph) {
  struct Case {
    BadgeMode mode;
    std::vector<DynamicColor> colors;
    std::optional<std::string> monogram, symbol, emoji;
  };
  // An empty optional means the recipe must leave that glyph unset, so each row also checks what
  // is absent. The picture in the last row is not written by this test, which leaves that recipe
  // without any glyph.
  const std::vector<Case> cases{
      {BadgeMode::of(K::vscode), LogoBadgeRecipe::vscColors(), "VS", {}, {}},
      {BadgeMode::of(K::cursor), LogoBadgeRecipe::cursorColors(), "CU", {}, {}},
      {BadgeMode::of(K::windsurf), LogoBadgeRecipe::windsurfColors(), "WS", {}, {}},
      {BadgeMode::of(K::terminal), LogoBadgeRecipe::termColors(), {}, "terminal", {}},
      {BadgeMode::of(K::desktop), LogoBadgeRecipe::claudeColors(), {}, "asterisk", {}},
      {BadgeMode::of(K::custom, "🚀"), LogoBadgeRecipe::neutralTile(), {}, {}, "🚀"},
      {BadgeMode::of(K::image, "0A1B2C3D-0000-4000-8000-00000000BEEF.png"), LogoBadgeRecipe::neutralTile(), {}, {}, {}},
  };
  for (const Case& c : cases) {
    const LogoBadgeRecipe r = LogoBadge::recipe(c.mode, settings);
    EXPECT_EQ(r.colors, c.colors) << static_cast<int>(c.mode.kind);
    EXPECT_EQ(r.monogram, c.monogram);
    EXPECT_EQ(r.symbol, c.symbol);
    EXPECT_EQ(r.emoji, c.emoji);
    EXPECT_EQ(r.image, nullptr);  // the missing picture leaves the grey tile bare
  }
  EXPECT_EQ(LogoBadgeRecipe::vscColors()[0].light, Color::rgb(0.18, 0.64, 0.91));
  EXPECT_EQ(LogoBadgeRecipe::neutralTile()[1].dark, Color::white(0.5, 0.2));

  // A status tile: the accent 18 % toward white, then 22 % toward black.
  settings.setUserColor(Color::rgb(0.2, 0.4, 0.6), SessionStatus::needs);
  const LogoBadgeRecipe needs = LogoBadge::recipe(BadgeMode::forStatus(SessionStatus::needs), settings);
  ASSERT_EQ(needs.colors.size(), 2u);
  // With the accent (0.2, 0.4, 0.6) the first stop is (0.344, 0.508, 0.672) and the second (0.156,
  // 0.312, 0.468). The order matters, the lighter stop comes first.
  EXPECT_EQ(needs.colors[0].light, mixed(Color::rgb(0.2, 0.4, 0.6), 0.18, Color::white(1)));
  EXPECT_EQ(needs.colors[1].light, mixed(Color::rgb(0.2, 0.4, 0.6), 0.22, Color::white(0)));
  EXPECT_FALSE(needs.monogram || needs.symbol || needs.emoji || needs.image);

  // A picture that loads fills the tile.
  const std::string file = writePicture();
  const LogoBadgeRecipe picture = LogoBadge::recipe(BadgeMode::of(K::image, file), settings);
  // ASSERT, because the next line dereferences the image.
  ASSERT_NE(picture.image, nullptr);
  EXPECT_EQ(picture.image->width(), 4);
  // Custom icons map onto the two custom modes only.
  EXPECT_EQ(LogoBadge::mode(CustomIcon::emoji("🚀")), BadgeMode::of(K::custom, "🚀"));
  EXPECT_EQ(LogoBadge::mode(CustomIcon::image(file)), BadgeMode::of(K::image, file));
}

TEST_F(LogoBadgeTest, TheTileShowsItsModeInBothThemesLightAndDark) {
  const std::string file = writePicture();
  struct Case {
    BadgeMode mode;
    std::vector<std::string> glyphs;
  };
  const std::vector<Case> cases{
      {BadgeMode::of(K::vscode), {"monogram"}},   {BadgeMode::of(K::terminal), {"symbol"}},
      {BadgeMode::of(K::custom, "🦊"), {"emoji"}}, {BadgeMode::of(K::image, file), {"photo"}},
      {BadgeMode::forStatus(SessionStatus::working), {}},
  };
  // Every mode gets a new badge for each theme and appearance, so nothing carries over from one
  // combination to the next.
  for (const char* theme : {"default", "clay"}) {
    useTheme(theme);
    for (Appearance look : {Appearance::Light, Appearance::Dark}) {
      for (const Case& c : cases) {
        auto badge = std::make_shared<LogoBadge>(ctx);
        badge->setAppearance(look);
        badge->configure(c.mode);
        show(badge);
        EXPECT_EQ(glyphs(*badge), c.glyphs) << theme << " " << static_cast<int>(c.mode.kind);
        // The cast is unchecked: it relies on the layer named "tile" being a gradient layer.
        auto tile = std::static_pointer_cast<GradientLayer>(layerNamed(*badge, "tile"));
        // Computed again inside the loop because status colours may depend on the theme in use.
        // The recipe holds light and dark pairs, whereas the layer holds the one resolved for
        // `look`.
        const std::vector<DynamicColor> want = LogoBadge::recipe(c.mode, settings).colors;
        ASSERT_EQ(tile->colors.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(tile->colors[i], want[i].resolve(look));
        EXPECT_EQ(tile->bounds.size, (Size{26, 26}));
        EXPECT_EQ(tile->cornerRadius, 7);
      }
    }
  }
}

TEST_F(LogoBadgeTest, AnEqualModeChangesNothingAndANewOneSwapsTheGlyph) {
  auto badge = std::make_shared<LogoBadge>(ctx);
  badge->configure(BadgeMode::forStatus(SessionStatus::needs));
  show(badge);
  auto tile = std::static_pointer_cast<GradientLayer>(layerNamed(*badge, "tile"));
  // A copy, since the layer's own vector changes when the tile is repainted.
  const std::vector<Color> first = tile->colors;
  // Changes what the recipe for `needs` would give while the mode stays equal. The badge compares
  // modes, not colours, so configuring it again keeps the old tile.
  settings.setUserColor(Color::rgb(0, 0, 1), SessionStatus::needs);
  badge->configure(BadgeMode::forStatus(SessionStatus::needs));
  // Asked before `settle`, which runs the display pass and would clear a pending request.
  EXPECT_FALSE(badge->needsDisplay());
  settle();
  EXPECT_EQ(tile->colors, first);
  badge->configure(BadgeMode::forStatus(SessionStatus::working));
  settle();
  // A different mode does rebuild the tile, so the unchanged colours above came from the equal
  // mode and not from a badge that cannot update.
  EXPECT_NE(tile->colors, first);

  badge->configure(BadgeMode::of(K::custom, "🚀"));
  settle();
  EXPECT_EQ(glyphs(*badge), std::vector<std::string>{"emoji"});
  badge->configure(BadgeMode::of(K::terminal));
  settle();
  EXPECT_EQ(glyphs(*badge), std::vector<std::string>{"symbol"});
  EXPECT_EQ(tile->colors[0], LogoBadgeRecipe::termColors()[0].light);
  badge->configure(BadgeMode::of(K::desktop));
  settle();
  EXPECT_EQ(tile->colors[0], LogoBadgeRecipe::claudeColors()[0].light);
  // Two modes in a row without a display pass between them: the later one must win, with no trace
  // of VS left in the monogram.
  badge->configure(BadgeMode::of(K::vscode));
  badge->configure(BadgeMode::of(K::cursor));
  settle();
  EXPECT_EQ(glyphs(*badge), std::vector<std::string>{"monogram"});
  EXPECT_EQ(test::textOf(*layerNamed(*badge, "monogram")), "CU");
}

}  // namespace
}  // namespace gp
