// Icons from an icon theme tree the test writes: the named theme, what it
// inherits, hicolor, the loose fallback pictures; sizes served exactly or
// by the nearest folder; scales; SVG through gdk-pixbuf; a kept answer.
#include "platform/graphics/IconTheme.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/foundation/Files.h"
#include "platform/foundation/MapEnvironment.h"

namespace gp {
namespace {

namespace fs = std::filesystem;

// A flat colour lets a test tell from a single pixel which file was served, whether the picture
// comes back at its own size or shrunk.
Image solid(int pixels, Rgba8 colour) {
  Image image(pixels, pixels);
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) image.setPixel(x, y, colour);
  return image;
}

// Each test starts from a freshly written tree: two base folders, user searched before system, and
// a pixmaps folder for loose pictures. The PNGs differ in colour, so the pixels of an answer name
// its source.
class IconThemeTest : public ::testing::Test {
 protected:
  IconThemeTest() {
    // The process id keeps test programs running side by side out of each other's trees.
    root = fs::temp_directory_path() / ("gp-icon-theme-" + std::to_string(::getpid()));
    // A killed run never reaches the destructor, and its files, met again under a reused process
    // id, would join this tree.
    fs::remove_all(root);
    // "Mint" inherits "Base"; neither lists hicolor, which is searched anyway.
    index("user/Mint",
          "[Icon Theme]\nName=Mint\nInherits=Base\nDirectories=16x16/places,32x32/places,32x32@2/places\n"
          "ScaledDirectories=32x32@2/places\n\n"
          "[16x16/places]\nSize=16\nType=Fixed\n\n[32x32/places]\nSize=32\n\n"
          "[32x32@2/places]\nSize=32\nScale=2\n");
    png("user/Mint/16x16/places/folder.png", 16, kMint16);
    png("user/Mint/32x32/places/folder.png", 32, kMint32);
    // A folder of Size 32 at Scale 2 holds pictures of 32 × 2 = 64 pixels.
    png("user/Mint/32x32@2/places/folder.png", 64, kMint64);
    index("system/Base",
          "[Icon Theme]\nDirectories=scalable/mimetypes,48x48/mimetypes\n"
          "[scalable/mimetypes]\nSize=64\nType=Scalable\nMinSize=8\nMaxSize=512\n"
          "[48x48/mimetypes]\nSize=48\nType=Threshold\n");
    svg("system/Base/scalable/mimetypes/text-x-generic.svg");
    png("system/Base/48x48/mimetypes/image-x-generic.png", 48, kBase48);
    index("system/hicolor", "[Icon Theme]\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Fixed\n");
    png("system/hicolor/48x48/apps/editor.png", 48, kHicolor48);
    png("pixmaps/loose.png", 20, kLoose);
    // A theme that inherits itself and a theme with no index.
    index("system/Loop", "[Icon Theme]\nInherits=Loop,Missing\nDirectories=\n");
    // The folder exists but holds no index.theme, so finding a folder of the right name is not
    // enough to make a theme.
    fs::create_directories(root / "system/NoIndex/16x16");
  }
  ~IconThemeTest() override { fs::remove_all(root); }

  // Every call builds a new IconTheme, so an answer kept in one test or case cannot serve another.
  IconTheme theme() const {
    return IconTheme(IconThemeOptions{{root / "user", root / "system"}, {root / "pixmaps"}, {}});
  }
  // ASSERT macros return from the function they stand in, which a constructor does not allow,
  // hence these void helpers. A failed write ends the helper alone: the constructor carries on
  // with the rest of the tree.
  void index(const std::string& folder, const std::string& text) {
    fs::create_directories(root / folder);
    ASSERT_TRUE(files::writeAtomic(root / folder / "index.theme", text).ok());
  }
  void png(const std::string& path, int pixels, Rgba8 colour) {
    fs::create_directories((root / path).parent_path());
    ASSERT_TRUE(solid(pixels, colour).writePng(root / path).ok());
  }
  // The drawing's own size is 64 and it is green all over, so its colour is known at whatever size
  // it is rendered.
  void svg(const std::string& path) {
    fs::create_directories((root / path).parent_path());
    ASSERT_TRUE(files::writeAtomic(root / path,
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                                   "<rect width='64' height='64' fill='#00ff00'/></svg>")
                    .ok());
  }
  std::string at(const std::string& rel) const { return root / rel; }

  // Mint's three reds, 255, 200 and 150, tell its 16, 32 and 64 pixel files apart.
  static constexpr Rgba8 kMint16{255, 0, 0, 255}, kMint32{200, 0, 0, 255}, kMint64{150, 0, 0, 255},
      kBase48{0, 0, 255, 255}, kHicolor48{255, 255, 0, 255}, kLoose{0, 255, 255, 255};
  fs::path root;
};

TEST_F(IconThemeTest, LookupWalksThemeInheritanceHicolorThenTheLooseFolders) {
  IconTheme icons = theme();
  icons.setThemeName("Mint");
  // Mint's 32x32 folder gives no Type, which the icon theme standard reads as Threshold with a
  // margin of 2, so it serves 30 to 34. Sizes 22 and 28 fall outside: 22 is 6 away from 16 and 10
  // from 32, so the smaller picture is taken; 28 is 12 away from 16 and 4 from 32, so the larger
  // one is.
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int size, scale;
    // No value means that the lookup must find nothing.
    std::optional<std::string> file;
  } cases[] = {
      {"a fixed size served exactly", {"folder"}, 16, 1, at("user/Mint/16x16/places/folder.png")},
      {"within a threshold folder", {"folder"}, 30, 1, at("user/Mint/32x32/places/folder.png")},
      {"the scaled folder at scale 2", {"folder"}, 32, 2, at("user/Mint/32x32@2/places/folder.png")},
      {"no exact size: the nearest", {"folder"}, 22, 1, at("user/Mint/16x16/places/folder.png")},
      {"no exact size: the nearest above", {"folder"}, 28, 1, at("user/Mint/32x32/places/folder.png")},
      {"from the inherited theme", {"image-x-generic"}, 48, 1, at("system/Base/48x48/mimetypes/image-x-generic.png")},
      {"a scalable folder serves any size", {"text-x-generic"}, 20, 1,
       at("system/Base/scalable/mimetypes/text-x-generic.svg")},
      {"hicolor after the theme's own line", {"editor"}, 48, 1, at("system/hicolor/48x48/apps/editor.png")},
      {"a loose picture last", {"loose"}, 16, 1, at("pixmaps/loose.png")},
      {"the first name found wins", {"nothing-here", "image-x-generic"}, 48, 1,
       at("system/Base/48x48/mimetypes/image-x-generic.png")},
      {"nowhere", {"nothing-here"}, 16, 1, std::nullopt},
      {"a name that climbs out", {"../Mint/16x16/places/folder"}, 16, 1, std::nullopt},
      {"no size", {"folder"}, 0, 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(icons.lookup(c.names, c.size, c.scale), c.file) << c.what;
}

TEST_F(IconThemeTest, ThemeNamesThatCannotBeUsedLeaveHicolorAlone) {
  // "../user/Mint" leads to the real Mint folder from either base folder, so a missing "folder"
  // icon shows that the name itself is refused. "Loop" also checks that a theme inheriting itself
  // does not keep the search going forever.
  struct Case {
    std::optional<std::string> name;
    bool mintFolder;
  } cases[] = {{"Mint", true}, {std::nullopt, false}, {"", false}, {"../user/Mint", false},
               {"Loop", false}, {"NoIndex", false}, {"Absent", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("(none)"));
    IconTheme icons = theme();
    icons.setThemeName(c.name);
    // Within this tree "folder" exists in Mint alone, so finding it tells whether Mint is in use.
    EXPECT_EQ(icons.lookup({"folder"}, 16, 1).has_value(), c.mintFolder);
    EXPECT_EQ(icons.lookup({"editor"}, 48, 1), at("system/hicolor/48x48/apps/editor.png")) << "hicolor always";
  }
}

TEST_F(IconThemeTest, IconsDecodeAtTheirSizeAndScaleAndAreKeptUntilTheThemeChanges) {
  IconTheme icons = theme();
  icons.setThemeName("Mint");
  auto folder = icons.icon({"folder"}, 32, 2);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->width(), 64);
  EXPECT_EQ(folder->scale(), 2);
  EXPECT_EQ(folder->pixel(10, 10), kMint64);
  auto near = icons.icon({"folder"}, 28, 1);  // a 32 px picture shrunk to 28
  ASSERT_TRUE(near);
  EXPECT_EQ(near->width(), 28);
  EXPECT_EQ(near->pixel(14, 14), kMint32);
  // The returned pointers are compared, not the pixels: decoding the file a second time into an
  // equal picture would fail here.
  EXPECT_EQ(icons.icon({"folder"}, 32, 2), folder) << "kept";

  auto drawing = icons.icon({"text-x-generic"}, 24, 2);
  ASSERT_TRUE(drawing) << "the SVG loader of gdk-pixbuf (librsvg2-common) is needed";
  EXPECT_EQ(drawing->width(), 48) << "a drawing is rendered at the size asked, not shrunk";
  EXPECT_EQ(drawing->pixel(24, 24), (Rgba8{0, 255, 0, 255}));

  // The generation tells a holder of icons whether they may be out of date, so it must stay put
  // when the name is set again and grow when the theme really changes.
  const uint64_t before = icons.generation();
  icons.setThemeName("Mint");
  EXPECT_EQ(icons.generation(), before) << "the same name changes nothing";
  icons.setThemeName(std::nullopt);
  EXPECT_GT(icons.generation(), before);
  // This same request was answered and kept under Mint, so a null answer shows that kept icons go
  // with the theme.
  EXPECT_EQ(icons.icon({"folder"}, 32, 2), nullptr) << "no longer in the theme";
  EXPECT_EQ(icons.icon({"nothing-here"}, 16, 1), nullptr);
}

TEST(IconThemeOptions, ForUserFollowsTheXdgBaseDirectories) {
  // The XDG standard asks for absolute paths, so the entry "relative" is dropped while its
  // neighbours keep their order.
  MapEnvironment env{{"XDG_DATA_HOME", "/data/home"}, {"XDG_DATA_DIRS", "/opt/share:relative:/usr/share"}};
  IconThemeOptions options = IconThemeOptions::forUser(env, "/home/ann");
  EXPECT_EQ(options.baseDirs, (std::vector<std::string>{"/home/ann/.icons", "/data/home/icons", "/opt/share/icons",
                                                        "/usr/share/icons"}));
  // With neither variable set, the standard's defaults stand in: .local/share in the home folder,
  // then /usr/local/share and /usr/share.
  IconThemeOptions defaults = IconThemeOptions::forUser(MapEnvironment{}, "/home/ann");
  EXPECT_EQ(defaults.baseDirs, (std::vector<std::string>{"/home/ann/.icons", "/home/ann/.local/share/icons",
                                                         "/usr/local/share/icons", "/usr/share/icons"}));
  EXPECT_EQ(defaults.fallbackDirs, std::vector<std::string>{"/usr/share/pixmaps"});
}

}  // namespace
}  // namespace gp
