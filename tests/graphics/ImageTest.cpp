/*
 * Checks pictures on their way through files, memory and drawing. The file tests write into a
 * temporary folder and read back through Image, covering round trips, refused input and formats
 * that need the picture library. The others build small images in memory, crop, scale, tint or
 * paint them, and probe single pixels whose values can be worked out by hand. Colours set and read
 * through pixel calls have straight alpha, while the raw 32-bit store is premultiplied, which is
 * why translucent colours are compared with a small tolerance.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextLayout.h"

namespace gp {
namespace {

namespace fs = std::filesystem;

// The folder is made before each test and removed with all it holds afterwards, also when an
// ASSERT ends the test early. Tests may therefore count the files in it.
class ImageFiles : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gp-image-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  void write(const char* name, const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a test reads it.
    std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }
};

// A 3 × 2 picture: top row red, green, blue; bottom row white, black, grey.
std::vector<uint8_t> smallBmp() {
  const uint8_t rows[2][3][3] = {{{255, 255, 255}, {0, 0, 0}, {128, 128, 128}},   // stored bottom row first
                                 {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}}};         // BGR
  std::vector<uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,
                            1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (auto& row : rows) {
    for (auto& px : row) b.insert(b.end(), px, px + 3);
    // Three pixels of 3 bytes make 9, and 3 more bring the row to 12.
    b.insert(b.end(), 3, 0);  // rows pad to 4 bytes
  }
  // The total is 54 + 2 × 12 = 78 bytes, which fits in the lowest byte of the size field.
  b[2] = static_cast<uint8_t>(b.size());
  return b;
}

TEST_F(ImageFiles, PngRoundTripKeepsPixelsAndReplacesTheFileInPlace) {
  Image img(4, 3, 2);
  img.setPixel(0, 0, {255, 0, 0, 255});
  img.setPixel(3, 2, {0, 0, 255, 128});
  img.setPixel(1, 1, {10, 200, 30, 255});
  std::string file = path("icon.png");
  ASSERT_TRUE(img.writePng(file));
  ::chmod(file.c_str(), 0600);
  // The second write meets an existing file with a mode of its own, which a fresh file put in its
  // place would lose unless the mode is carried over.
  ASSERT_TRUE(img.writePng(file));
  struct stat st {};
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the target's mode survives a rewrite
  // The folder holds icon.png and nothing else, so a temporary left beside it would make the count
  // 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);  // no temporaries left

  auto back = Image::readPng(file);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(back->width(), 4);
  EXPECT_EQ(back->height(), 3);
  EXPECT_EQ(back->pixel(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(back->pixel(1, 1), (Rgba8{10, 200, 30, 255}));
  Rgba8 half = back->pixel(3, 2);
  // Alpha must come back exactly; the colour may shift a little, having been multiplied by alpha
  // and divided again.
  EXPECT_EQ(half.a, 128);
  EXPECT_NEAR(half.b, 255, 2);
  // This pixel was never set: a new image starts out transparent.
  EXPECT_EQ(back->pixel(2, 0).a, 0);
}

TEST_F(ImageFiles, BadFilesGiveErrorsNotImages) {
  write("garbage.png", {1, 2, 3, 4, 5});
  // A PNG header announcing 100000 × 100000 pixels is refused before decoding.
  std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0};
  write("huge.png", huge);
  std::vector<uint8_t> truncated = huge;
  // Width and height both become 4, so the size is acceptable and the failure has to come from the
  // picture data that is not there.
  truncated[17] = 0, truncated[18] = 0, truncated[19] = 4, truncated[21] = 0, truncated[22] = 0, truncated[23] = 4;
  write("truncated.png", truncated);
  struct Case {
    const char* what;
    Expected<Image> result;
  };
  // All the reads happen while this table is built; the loop only looks at their results.
  const Case cases[] = {
      {"missing", Image::readPng(path("missing.png"))},
      {"directory", Image::readPng(dir.string())},
      {"garbage", Image::readPng(path("garbage.png"))},
      {"huge", Image::readPng(path("huge.png"))},
      {"truncated", Image::readPng(path("truncated.png"))},
      {"garbage picture", Image::importPicture(path("garbage.png"))},
      {"empty picture", Image::decodePicture({})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result) << c.what;
    // Asking for the error makes sense only on a failure, so a read that wrongly succeeds is
    // reported above and skipped here.
    if (!c.result) {
      EXPECT_FALSE(c.result.error().message.empty());
    }
  }
  EXPECT_FALSE(Image().writePng(path("empty.png")));
  // Writing does not create missing folders.
  EXPECT_FALSE(Image(2, 2).writePng(path("no-such-folder/x.png")));
}

TEST_F(ImageFiles, PicturesOfOtherFormatsImportUpright) {
  write("small.bmp", smallBmp());
  auto img = Image::importPicture(path("small.bmp"));
  ASSERT_TRUE(img) << img.error().message;
  EXPECT_EQ(img->width(), 3);
  EXPECT_EQ(img->height(), 2);
  // The file stores this row last and its bytes as blue, green, red, so red here proves both the
  // row order and the channel order.
  EXPECT_EQ(img->pixel(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img->pixel(2, 0), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(img->pixel(1, 1), (Rgba8{0, 0, 0, 255}));
  // PNG bytes go through the same door.
  Image png(2, 2);
  png.setPixel(1, 0, {0, 255, 0, 255});
  auto decoded = Image::decodePicture(*png.encodePng());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixel(1, 0), (Rgba8{0, 255, 0, 255}));
}

TEST_F(ImageFiles, WithoutThePictureLibraryOtherFormatsFailCleanlyAndPngStillDecodes) {
  write("small.bmp", smallBmp());
  // The first library cannot be opened; the second opens but has none of the picture functions.
  // Either way the error must name the library.
  for (const char* library : {"libgp-no-such-library.so.0", "libc.so.6"}) {
    auto img = Image::importPicture(path("small.bmp"), library);
    ASSERT_FALSE(img) << library;
    EXPECT_NE(img.error().message.find(library), std::string::npos) << img.error().message;
    // Our own PNGs never need it.
    Image png(2, 2);
    png.setPixel(1, 0, {0, 255, 0, 255});
    auto decoded = Image::decodePicture(*png.encodePng(), library);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->pixel(1, 0), (Rgba8{0, 255, 0, 255}));
  }
}

TEST(ImageOpsTest, CropScaleAndTint) {
  // Red grows by 40 a column, 0 to 200, so a pixel's red tells the column it came from.
  Image wide(6, 2);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 2; ++y) wide.setPixel(x, y, {static_cast<uint8_t>(x * 40), 0, 0, 255});
  Image square = wide.croppedToSquare();
  EXPECT_EQ(square.width(), 2);
  EXPECT_EQ(square.height(), 2);
  EXPECT_EQ(square.pixel(0, 0).r, 80);  // columns 2 and 3 are the centre
  // A crop is cut to the image: from column 5 of 6 a single column is left, and a crop starting
  // outside leaves nothing.
  EXPECT_EQ(wide.cropped(5, 1, 10, 10).width(), 1);
  EXPECT_TRUE(wide.cropped(10, 10, 2, 2).isEmpty());

  Image icon = square.scaled(128, 128);
  EXPECT_EQ(icon.width(), 128);
  // Enlarging must not blend the border with transparency outside the picture.
  EXPECT_EQ(icon.pixel(0, 0).a, 255);
  EXPECT_LT(icon.pixel(2, 64).r, icon.pixel(125, 64).r);  // the gradient survives
  EXPECT_TRUE(Image().scaled(10, 10).isEmpty());

  // The three pixels are opaque, partly covered and empty; tinting replaces the colour and keeps
  // this coverage.
  Image glyph(3, 1);
  glyph.setPixel(0, 0, {0, 0, 0, 255});
  glyph.setPixel(1, 0, {0, 0, 0, 100});
  Image white = glyph.tinted(Color::white(1));
  EXPECT_EQ(white.pixel(0, 0), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(white.pixel(1, 0).a, 100);
  EXPECT_NEAR(white.pixel(1, 0).r, 255, 3);
  EXPECT_EQ(white.pixel(2, 0).a, 0);
  // A translucent tint makes a translucent glyph, not the glyph's own black.
  Image grey = glyph.tinted(Color::white(1, 0.5));
  // Coverage is multiplied by the tint's alpha: 255 × 0.5 is about 128, and 100 × 0.5 is 50.
  EXPECT_NEAR(grey.pixel(0, 0).a, 128, 1);
  EXPECT_NEAR(grey.pixel(0, 0).r, 255, 3);
  EXPECT_NEAR(grey.pixel(1, 0).a, 50, 2);

  std::vector<uint8_t> three(3 * 4, 255);
  // Three pixels are 12 bytes: too few for 2 × 2, which takes 16, and just right for 3 × 1.
  EXPECT_FALSE(Image::fromRgba(2, 2, three));
  ASSERT_TRUE(Image::fromRgba(3, 1, three));
  EXPECT_EQ(Image::fromRgba(3, 1, three)->rgba(), three);
}

// An image over pixels kept elsewhere (a window's memory shared with the
// display server) reads and draws them where they are, within its size, and
// every copy of it owns pixels of its own.
TEST(ImageOpsTest, AnImageOverOutsidePixelsDrawsThereAndItsCopiesOwnTheirs) {
  constexpr uint32_t kPast = 0x12345678;  // just past the image's pixels
  // Twelve pixels and one more at index 12, which must keep its value whatever is drawn. The array
  // deleter matches the array new.
  std::shared_ptr<uint32_t> store(new uint32_t[4 * 3 + 1]{}, std::default_delete<uint32_t[]>());
  store.get()[12] = kPast;
  Image over = Image::over(store, 4, 3, 2);
  EXPECT_TRUE(over.isOver());
  EXPECT_EQ(over.premultiplied(), store.get());
  EXPECT_EQ(over.size(), (Size{2, 1.5}));
  over.setPixel(1, 1, {255, 0, 0, 255});
  // Rows are 4 pixels long with no padding, so (1, 1) is at index 5; alpha is in the top byte,
  // then red, green and blue.
  EXPECT_EQ(store.get()[1 * 4 + 1], 0xffff0000u);

  auto blue = Layer::create();
  // At scale 2 this frame of 2 × 1.5 points covers all 4 × 3 pixels.
  blue->setFrame(Rect::make(0, 0, 2, 1.5));
  blue->backgroundColor = Color::rgb(0, 0, 1);
  Renderer().renderInto(over, *blue, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(store.get()[i], 0xff0000ffu) << i;
  EXPECT_EQ(store.get()[12], kPast);
  EXPECT_EQ(over.cropped(3, 2, 5, 5).pixel(0, 0), (Rgba8{0, 0, 255, 255}));

  // Copies, by construction or assignment, leave the outside pixels alone.
  Image copy = over;
  // Starting with pixels of its own, this image also checks that assignment replaces what was
  // there.
  Image assigned(1, 1);
  assigned = over;
  for (Image* owned : {&copy, &assigned}) {
    EXPECT_FALSE(owned->isOver());
    EXPECT_EQ(owned->rgba(), over.rgba());
    // Painting the copies green would show up in the store, checked below to be still blue, if
    // they shared it.
    owned->setPixel(0, 0, {0, 255, 0, 255});
  }
  EXPECT_EQ(store.get()[0], 0xff0000ffu);
  // A move carries the pixels (and what keeps them) along.
  Image moved = std::move(over);
  EXPECT_EQ(moved.premultiplied(), store.get());
  // The test holds one reference, so a count above 1 means the moved-to image holds the store
  // alive too.
  EXPECT_GT(store.use_count(), 1);
  EXPECT_TRUE(Image::over(nullptr, 4, 3).isEmpty());
}

TEST(PainterTest, DrawsInPointsAtTheImageScale) {
  Image img = Image::drawn({10, 10}, 2, [](Painter& p) {
    EXPECT_EQ(p.backingScale(), 2);
    p.fillRect(Rect::make(0, 0, 5, 10), Color::rgb(1, 0, 0));
    // The layer is faded once as a whole, so two opaque fills on one another give 0.5, about 128.
    // Fading each fill by itself would give 0.75, about 191.
    p.beginTransparencyLayer(0.5);
    p.fillRect(Rect::make(5, 0, 5, 5), Color::rgb(0, 0, 1));
    p.fillRect(Rect::make(5, 0, 5, 5), Color::rgb(0, 0, 1));  // overlap inside one layer
    p.endTransparencyLayer();
    p.setCompositeOp(CompositeOp::SourceAtop);
    p.fillRect(Rect::make(0, 0, 10, 2), Color::rgb(0, 1, 0));  // only over what is there
  });
  EXPECT_EQ(img.width(), 20);
  EXPECT_EQ(img.pixel(2, 10), (Rgba8{255, 0, 0, 255}));
  EXPECT_NEAR(img.pixel(15, 8).a, 128, 2);
  EXPECT_EQ(img.pixel(2, 1), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.pixel(15, 15).a, 0);
  EXPECT_NEAR(img.pixel(15, 1).a, 128, 2);  // source-atop kept the coverage
}

TEST(PainterTest, ShadowsFallUnderFillsAndUnderlinesUnderText) {
  Image img = Image::drawn({40, 40}, 2, [](Painter& p) {
    // The shadow stays in force for later fills until it is cleared. It falls 4 points, or 8
    // pixels, lower than the bar, whose pixel rows run from 20 to 40: row 44 lies well inside it,
    // row 17 only at its faint upper edge.
    p.setShadow(PainterShadow{Color::rgb(0, 0, 0, 1), 4, {0, 4}});
    p.fillRect(Rect::make(10, 10, 20, 10), Color::rgb(1, 0, 0));
    p.setShadow(std::nullopt);
    p.fillRect(Rect::make(10, 30, 20, 5), Color::rgb(0, 0, 1));
  });
  EXPECT_EQ(img.pixel(40, 30), (Rgba8{255, 0, 0, 255}));
  EXPECT_GT(img.pixel(40, 44).a, 60);  // below the red bar, where the shadow fell
  EXPECT_LT(img.pixel(40, 17).a, img.pixel(40, 44).a);
  EXPECT_EQ(img.pixel(40, 75).a, 0);   // no shadow under the blue bar

  // None of the letters in "ace" reaches noticeably below the baseline, so solid ink counted from
  // the row after it comes almost entirely from the underline.
  auto inkBelow = [](bool underline) {
    TextStyle st{FontDescriptor::system(20)};
    st.underline = underline;
    TextLayout t("ace", st);
    double baseline = t.firstBaseline();
    Image img2 = Image::drawn({60, 40}, 1, [&](Painter& p) { p.drawText(t, {0, 0}); });
    int n = 0;
    for (int y = static_cast<int>(baseline) + 1; y < 40; ++y)
      for (int x = 0; x < 60; ++x) n += img2.pixel(x, y).a > 100;
    return n;
  };
  EXPECT_GT(inkBelow(true), inkBelow(false) + 10);
}

TEST(PainterTest, TextStaysUprightWhenUserSpaceRunsUpwards) {
  TextLayout t("T", {FontDescriptor::system(40, FontWeight::Bold)});
  auto topHeavy = [&](bool flip) {
    Image img = Image::drawn({60, 60}, 1, [&](Painter& p) {
      if (flip) {
        // Together these map a height y to 60 − y, so user space runs upwards from the image's
        // bottom edge.
        p.translate(0, 60);
        p.scaleBy(1, -1);
        p.drawText(t, {5, 5});  // bottom-left corner in upward space
      } else {
        p.drawText(t, {5, 5});
      }
    });
    // The bar of a "T" is at its top: more ink in the upper half of its box.
    int upper = 0, lower = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        if (img.pixel(x, y).a < 128) continue;
        (y < (flip ? 55 - t.size().height / 2 : 5 + t.size().height / 2) ? upper : lower)++;
      }
    return upper > lower;
  };
  EXPECT_TRUE(topHeavy(false));
  EXPECT_TRUE(topHeavy(true));
}

}  // namespace
}  // namespace gp
