// Project icons: emoji and picture per folder, the picture import, the image
// cache, the name check and the recent emojis.
#include <sys/stat.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "SettingsFixture.h"
#include "app/settings/IconFileName.h"
#include "app/settings/IconImport.h"

namespace gp::test {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
using json = nlohmann::json;

// Drives the icon side of the settings store from source picture to displayed icon. Pictures are
// written to a temporary folder, imported into the icons folder under a new name, attached to a
// project path such as "/p" and read back. The order matters: importIconImage creates the file,
// setCustomIconImage attaches it, iconImage loads it into the cache, and replacing the icon
// removes file and cache entry together. Several tests write the icon maps straight into the
// in-memory defaults to set up mixed or malformed states. The fixture gives each test its own
// defaults and directory.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

class ProjectIconsTest : public SettingsFixture {
 protected:
  // A PNG of width × height whose pixels come from `colour(x, y)`.
  std::string writePng(const std::string& name, int width, int height,
                       const std::function<Rgba(int, int)>& colour) {
    // Filled row by row from the top, four bytes per pixel, so a picture of 8 × 8 gives 256 bytes.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        auto c = colour(x, y);
        rgba.insert(rgba.end(), c.begin(), c.end());
      }
    }
    auto png = encodeRgbaPng(width, height, rgba);
    // ASSERT cannot be used in a helper that returns a value. A failed encoding is recorded, an
    // empty file is written in its place and the path is still returned.
    EXPECT_TRUE(png);
    const std::string path = files::joinPath(tempRoot, name);
    EXPECT_TRUE(files::writeAtomic(path, png.value_or("")).ok());
    return path;
  }

  // A 24-bit BMP, written by hand: a second format the import must read.
  std::string writeBmp(const std::string& name, int width, int height, Rgba colour) {
    // BMP rows are padded to a multiple of four bytes. A width of 30 needs 90 bytes of colour, so
    // (90 + 3) / 4 * 4 gives 92 and each row ends with two zero bytes.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::string b;
    // BMP numbers are little-endian, so the low byte goes first. Writing them byte by byte keeps
    // the result independent of the machine's byte order and of struct padding.
    auto u16 = [&](std::uint32_t v) { b.push_back(char(v & 0xFF)); b.push_back(char(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    b += "BM";
    // The file header takes 14 bytes and the info header 40, so the pixels start at offset 54. For
    // 30 × 20 the pixel data is 92 * 20 = 1840 bytes and the whole file 1894.
    u32(54 + pixelBytes); u32(0); u32(54);
    u32(40); u32(width); u32(height); u16(1); u16(24); u32(0); u32(pixelBytes);
    u32(2835); u32(2835); u32(0); u32(0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // BMP stores blue first, then green and red. The alpha in `colour` is dropped because 24
        // bits have no room for it.
        b.push_back(char(colour[2])); b.push_back(char(colour[1])); b.push_back(char(colour[0]));
      }
      b.append(rowBytes - width * 3, '\0');
    }
    const std::string path = files::joinPath(tempRoot, name);
    EXPECT_TRUE(files::writeAtomic(path, b).ok());
    return path;
  }

  // Only joins the path. The name is not checked, so tests can also use it to plant files the
  // store did not create.
  std::string iconPath(const std::string& name) { return files::joinPath(settings.iconsDir(), name); }

  static Rgba at(const Image& image, int x, int y) {
    const Rgba8 p = image.pixel(x, y);
    return {p.r, p.g, p.b, p.a};
  }

  // Runs the real import on a single-colour picture and returns the stored name. The source file
  // is overwritten on each call, which is harmless because the imported icon is a separate file.
  std::string importSquare(Rgba colour) {
    auto name = settings.importIconImage(writePng("src.png", 8, 8, [&](int, int) { return colour; }));
    EXPECT_TRUE(name);
    return name.value_or("");
  }
};

// For 100 × 300 the centred square covers rows 100 to 199, exactly the red band, and 300 × 100
// does the same with columns. The 40 × 40 case has nothing to crop and checks enlarging alone.
TEST_F(ProjectIconsTest, ImportCropsTheCentredSquareAndScalesItTo128) {
  struct Case {
    const char* what;
    int width, height;
    std::function<Rgba(int, int)> colour;
  };
  // The centred square is red; what lies outside it is blue or green.
  const std::vector<Case> cases{
      {"tall 100x300", 100, 300,
       [](int, int y) { return y < 100 ? kBlue : (y < 200 ? kRed : kGreen); }},
      {"wide 300x100", 300, 100,
       [](int x, int) { return x < 100 ? kBlue : (x < 200 ? kRed : kGreen); }},
      {"square 40x40", 40, 40, [](int, int) { return kRed; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto name = settings.importIconImage(writePng("source.png", c.width, c.height, c.colour));
    ASSERT_TRUE(name);
    // The generated name has to pass the same check that guards loading and deleting, or the store
    // could not use its own file.
    EXPECT_TRUE(isIconFileName(*name)) << *name;
    auto image = loadIconImage(iconPath(*name));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 128);
    EXPECT_EQ(image->height(), 128);
    // The corners and edges matter most: a crop that is off, or scaling that blends in pixels from
    // outside the square, would tint them blue or green. The centre alone would not show it.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {127, 0}, {0, 127}, {127, 127},
                                                        {64, 64}, {1, 64}, {126, 64}}) {
      EXPECT_EQ(at(*image, x, y), kRed) << x << "," << y;
    }
  }
}

TEST_F(ProjectIconsTest, ImportKeepsTransparencyAndReadsOtherFormats) {
  auto name = settings.importIconImage(
      writePng("alpha.png", 64, 64, [](int x, int) { return x < 32 ? kClear : kGreen; }));
  ASSERT_TRUE(name);
  auto image = settings.iconImage(*name);
  ASSERT_TRUE(image);
  // Doubling 64 to 128 moves the boundary from x = 32 to x = 64. Columns 10 and 120 lie far from
  // it, so smoothing there cannot affect them. Only alpha is compared on the clear side, as the
  // colour of an invisible pixel does not matter.
  EXPECT_EQ(at(*image, 10, 64)[3], 0);
  EXPECT_EQ(at(*image, 120, 64), kGreen);

  // Not square either: 30 × 20 is cropped to its middle 20 × 20 before scaling.
  auto fromBmp = settings.importIconImage(writeBmp("pic.bmp", 30, 20, kBlue));
  ASSERT_TRUE(fromBmp);
  auto bmpImage = settings.iconImage(*fromBmp);
  ASSERT_TRUE(bmpImage);
  EXPECT_EQ(at(*bmpImage, 64, 64), kBlue);
}

TEST_F(ProjectIconsTest, ImportRefusesWhatIsNotAUsableImage) {
  const std::string text = files::joinPath(tempRoot, "notes.png");
  ASSERT_TRUE(files::writeAtomic(text, "not a picture").ok());
  const std::string empty = files::joinPath(tempRoot, "empty.png");
  ASSERT_TRUE(files::writeAtomic(empty, "").ok());
  // A PNG header that claims a zero width.
  std::string zeroWidth("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x10\x08\x06\0\0\0", 29);
  const std::string zero = files::joinPath(tempRoot, "zero.png");
  ASSERT_TRUE(files::writeAtomic(zero, zeroWidth + std::string(4, '\0')).ok());
  // Opening a named pipe for reading normally blocks until a writer appears, and none does here.
  // An import that opened it that way would hang the test rather than fail it.
  const std::string fifo = files::joinPath(tempRoot, "pipe.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  // The last two paths are a file that does not exist and a directory.
  for (const auto& path : {text, empty, zero, fifo, files::joinPath(tempRoot, "missing.png"),
                           tempRoot}) {
    EXPECT_EQ(settings.importIconImage(path), std::nullopt) << path;
  }
  // The import may create the icons folder only once it has a usable picture, so a refused one
  // leaves no trace.
  EXPECT_FALSE(files::exists(settings.iconsDir())) << "nothing was written";
}

TEST_F(ProjectIconsTest, ImportFailsWhenTheIconsFolderCannotBeMade) {
  // The fixture only names the data directory, so it is made first. A plain file then takes the
  // place of the icons folder, and a good picture still has to fail with nullopt instead of a name
  // that has no file.
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  ASSERT_TRUE(files::writeAtomic(settings.iconsDir(), "a file where the folder goes").ok());
  EXPECT_EQ(settings.importIconImage(writePng("s.png", 4, 4, [](int, int) { return kRed; })),
            std::nullopt);
}

TEST_F(ProjectIconsTest, APictureWinsOverAnEmoji) {
  EXPECT_EQ(settings.customIcon("/p"), std::nullopt);
  ASSERT_TRUE(defaults.setJson("customIcons", json{{"/p", "🚀"}, {"/e", ""}}).ok());
  ASSERT_TRUE(defaults.setJson("customIconImages", json{{"/p", "A.png"}, {"/q", ""}}).ok());
  // "A.png" would fail isIconFileName, yet it is returned here: customIcon reports what the map
  // holds, and the name check applies when a file is loaded or deleted.
  EXPECT_EQ(settings.customIcon("/p"), CustomIcon::image("A.png"));
  EXPECT_EQ(settings.customIcon("/e"), std::nullopt) << "an empty emoji is none";
  EXPECT_EQ(settings.customIcon("/q"), std::nullopt) << "an empty file name is none";

  // One value that is not a string spoils the whole picture map. The emoji map is separate and
  // still holds the rocket, so that shows through.
  ASSERT_TRUE(defaults.setJson("customIconImages", json{{"/p", 5}}).ok());
  EXPECT_EQ(settings.customIcon("/p"), CustomIcon::emoji("🚀")) << "a malformed map reads as empty";
}

TEST_F(ProjectIconsTest, SettingAnEmojiDropsThePictureAndItsFile) {
  const std::string file = importSquare(kRed);
  settings.setCustomIconImage(file, "/p");
  // Loading the picture puts it in the cache. Without this step the last expectation would hold
  // merely because the file is gone, and would say nothing about eviction.
  ASSERT_TRUE(settings.iconImage(file));
  EXPECT_EQ(settings.customIcon("/p"), CustomIcon::image(file));

  settings.setCustomIcon("🐙", "/p");
  EXPECT_EQ(settings.customIcon("/p"), CustomIcon::emoji("🐙"));
  EXPECT_FALSE(files::exists(iconPath(file)));
  EXPECT_FALSE(settings.iconImage(file)) << "evicted from the cache with its file";
}

TEST_F(ProjectIconsTest, AnEmptyEmojiOrRemovalClearsBoth) {
  // Three ways to clear an icon, which must all end in the same state. The loop builds the icon
  // again for each.
  for (auto clear : std::vector<std::function<void()>>{
           [&] { settings.setCustomIcon("", "/p"); },
           [&] { settings.setCustomIcon(std::nullopt, "/p"); },
           [&] { settings.removeCustomIcon("/p"); }}) {
    settings.setCustomIcon("🌵", "/p");
    const std::string file = importSquare(kGreen);
    settings.setCustomIconImage(file, "/p");
    // Written directly so that "/p" has an emoji as well as a picture, whatever setCustomIconImage
    // did to the emoji. The entry for "/other" shows that clearing touches one project only.
    ASSERT_TRUE(defaults.setJson("customIcons", json{{"/p", "🌵"}, {"/other", "🍋"}}).ok());
    clear();
    EXPECT_EQ(settings.customIcon("/p"), std::nullopt);
    EXPECT_EQ(settings.customIcon("/other"), CustomIcon::emoji("🍋"));
    EXPECT_FALSE(files::exists(iconPath(file)));
  }
}

TEST_F(ProjectIconsTest, ASecondPictureReplacesTheFirstAndItsCacheEntry) {
  const std::string first = importSquare(kRed);
  settings.setCustomIconImage(first, "/p");
  // Cached on purpose, so that the later miss proves the entry was evicted and not just that the
  // file is missing.
  ASSERT_TRUE(settings.iconImage(first));
  const std::string second = importSquare(kBlue);
  settings.setCustomIconImage(second, "/p");
  EXPECT_FALSE(files::exists(iconPath(first)));
  EXPECT_FALSE(settings.iconImage(first));
  EXPECT_TRUE(files::exists(iconPath(second)));
  EXPECT_EQ(settings.customIcon("/p"), CustomIcon::image(second));
}

TEST_F(ProjectIconsTest, LoadedPicturesAreCachedUntilDropped) {
  const std::string file = importSquare(kRed);
  auto first = settings.iconImage(file);
  ASSERT_TRUE(first);
  // Deleted behind the store's back, so nothing tells the cache to drop its entry.
  ASSERT_TRUE(files::remove(iconPath(file)).ok());
  EXPECT_EQ(settings.iconImage(file), first) << "served from the cache";

  // A well-formed name with no file behind it, so the miss comes from the disk and not from the
  // name check. Once the file exists, its contents cannot be decoded and the load fails again.
  const std::string never = "0F9C1B7A-2E44-4D7B-9A35-6C1D2E3F4A5B.png";
  EXPECT_FALSE(settings.iconImage(never));
  ASSERT_TRUE(files::writeAtomic(iconPath(never), "broken").ok());
  EXPECT_FALSE(settings.iconImage(never)) << "failures are not remembered, nor is this";
}

TEST_F(ProjectIconsTest, OnlyBareUuidPngNamesAreLoadedOrDeleted) {
  // A file outside the icons folder that hostile names point at.
  ASSERT_TRUE(files::makeDirs(settings.iconsDir()).ok());
  const std::string victim = files::joinPath(dataDir, "victim.png");
  const std::string source = writePng("v.png", 4, 4, [](int, int) { return kRed; });
  // A real picture, so a load that reached it would succeed and be noticed.
  ASSERT_TRUE(files::copyTree(source, victim).ok());
  const std::string lowerUuid = "0f9c1b7a-2e44-4d7b-9a35-6c1d2e3f4a5b.png";
  ASSERT_TRUE(files::copyTree(source, iconPath(lowerUuid)).ok());

  // The near misses each break one part of the form: an upper-case extension, no extension, 36
  // characters without dashes, and a slash among the digits. Lower-case digits are accepted.
  const std::vector<std::pair<std::string, bool>> names{
      {"../victim.png", false},
      {victim, false},
      {"victim.png", false},
      {"0F9C1B7A-2E44-4D7B-9A35-6C1D2E3F4A5B.PNG", false},
      {"0F9C1B7A-2E44-4D7B-9A35-6C1D2E3F4A5B", false},
      {"0F9C1B7A2E444D7B9A356C1D2E3F4A5B0000.png", false},
      {"0F9C1B7A-2E44-4D7B-9A35-6C1D2E3F4A5/.png", false},
      {"/0F9C1B7A-2E44-4D7B-9A35-6C1D2E3F4A.png", false},
      {lowerUuid, true},
  };
  for (const auto& [name, valid] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(isIconFileName(name), valid);
    if (!valid) {
      EXPECT_FALSE(settings.iconImage(name)) << "never loaded";
    }
    // Planted directly in the map, as a damaged or edited settings file could hold it. Dropping
    // the entry is what triggers deletion, so each name gets its chance to remove a file.
    ASSERT_TRUE(defaults.setJson("customIconImages", json{{"/p", name}}).ok());
    settings.setCustomIcon("⭐", "/p");  // drops the picture entry
    EXPECT_FALSE(defaults.getStringMap("customIconImages")->contains("/p"));
    EXPECT_TRUE(files::exists(victim)) << "never deleted";
  }
  EXPECT_FALSE(files::exists(iconPath(lowerUuid))) << "a real UUID name is ours to delete";
}

TEST_F(ProjectIconsTest, RecentEmojisKeepTheSixteenNewest) {
  // Two plain values make a JSON array here, not an object. The number in it makes the whole list
  // read as empty, rather than as just "a".
  ASSERT_TRUE(defaults.setJson("recentEmojis", json{"a", 1}).ok());
  EXPECT_TRUE(settings.recentEmojis().empty());

  std::vector<std::string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("e" + std::to_string(i));
  ASSERT_TRUE(defaults.set("recentEmojis", twenty).ok());
  EXPECT_EQ(settings.recentEmojis().size(), 20u) << "read whole until the next write";
  // The limit is applied on writing: the first sixteen, e0 to e15, stay because the newest come
  // first.
  settings.setRecentEmojis(twenty);
  EXPECT_EQ(settings.recentEmojis(), std::vector<std::string>(twenty.begin(), twenty.begin() + 16));

  settings.setRecentEmojis({"a", "b", "c", "b"});
  // Noting an emoji moves it to the front, and no second copy may remain: a, b, c, b becomes b, a,
  // c.
  settings.noteRecentEmoji("b");
  EXPECT_EQ(settings.recentEmojis(), (std::vector<std::string>{"b", "a", "c"}));

  std::vector<std::string> sixteen(twenty.begin(), twenty.begin() + 16);
  settings.setRecentEmojis(sixteen);
  // The list is full, so adding one at the front makes seventeen and e15 falls off the end.
  settings.noteRecentEmoji("new");
  auto list = settings.recentEmojis();
  ASSERT_EQ(list.size(), 16u);
  EXPECT_EQ(list.front(), "new");
  EXPECT_EQ(list.back(), "e14");
}

}  // namespace
}  // namespace gp::test
