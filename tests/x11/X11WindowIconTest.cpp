// Every window of ours carries the application's icon in several sizes, as
// taskbars and switchers read it.
#include <gtest/gtest.h>

#include "platform/graphics/Painter.h"
#include "platform/x11/NetWmIcon.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

// Left half red, right half half-transparent blue: the halves show whether
// rows, columns, channels and alpha come out where a reader expects them.
std::shared_ptr<const Image> twoHalves(int size) {
  Image image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixel(x, y, x < size / 2 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 128});
  return std::make_shared<const Image>(std::move(image));
}

// One decoded entry of the icon data: two header words, then width times height pixels, row by row
// from the top.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> argb;
};

std::vector<Picture> pictures(const std::vector<uint32_t>& data) {
  std::vector<Picture> out;
  // Entries lie end to end with no count in front. A 16 by 16 picture takes 2 + 256 words, so the
  // next header is at word 258. A single leftover word can't hold a header and ends the loop.
  for (size_t at = 0; at + 2 <= data.size();) {
    Picture p{data[at], data[at + 1], {}};
    // Widened before multiplying, so a bad header can't wrap the product in 32 bits and slip past
    // the length check.
    size_t n = size_t(p.width) * p.height;
    if (at + 2 + n > data.size()) return {};  // cut short: unreadable
    p.argb.assign(data.begin() + long(at + 2), data.begin() + long(at + 2 + n));
    out.push_back(std::move(p));
    at += 2 + n;
  }
  return out;
}

TEST(NetWmIconData, EachSizeUpToTheSourceWithStraightArgbPixels) {
  struct Case {
    int source;
    std::vector<uint32_t> sizes;
  } cases[] = {{128, {16, 24, 32, 48, 64, 128}}, {40, {16, 24, 32}}, {8, {16}}};
  // A source of 40 gives nothing above 32, while a source of 8 still gives the 16 size, so there
  // is an icon even when the source is smaller than the smallest size.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<Picture> got = pictures(netWmIconData(*twoHalves(c.source)));
    ASSERT_EQ(got.size(), c.sizes.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const Picture& p = got[i];
      EXPECT_EQ(p.width, c.sizes[i]);
      EXPECT_EQ(p.height, c.sizes[i]);
      // Start of the middle row. At 16 pixels that is word 128, and the samples are words 129 and
      // 142, one pixel in from either edge and far from the seam where scaling may mix the halves.
      uint32_t row = p.height / 2 * p.width;
      EXPECT_EQ(p.argb[row + 1], 0xFFFF0000u) << "opaque red at the left";
      uint32_t right = p.argb[row + p.width - 2];
      // Scaling may round alpha a little, but the colour must be exact: premultiplied blue would
      // read about 0x80 instead of 0xFF.
      EXPECT_NEAR(int(right >> 24), 128, 2) << "alpha kept";
      EXPECT_EQ(right & 0x00FFFFFFu, 0x0000FFu) << "straight, not premultiplied, blue";
    }
  }
  EXPECT_TRUE(netWmIconData(Image()).empty());
}

class X11WindowIconTest : public X11Test {};

TEST_F(X11WindowIconTest, EveryWindowCarriesTheApplicationsIcon) {
  startDesktop();
  app->setApplicationIconImage(twoHalves(128));
  struct Case {
    const char* what;
    WindowStyleMask style;
  } cases[] = {{"titled window", windowstyle::kTitled | windowstyle::kClosable},
               {"borderless panel", windowstyle::kBorderless}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Window> w = makeWindow(Rect::make(40, 40, 120, 80), c.style);
    w->orderFront();
    settle();
    std::vector<Picture> got = pictures(probe->cardinals(w->windowNumber(), "_NET_WM_ICON"));
    // Must stop the test on a mismatch, as front and back below are undefined on an empty vector.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got.front().width, 16u);
    EXPECT_EQ(got.back().width, 128u);
    EXPECT_EQ(got.back().argb[64 * 128 + 3], 0xFFFF0000u);
  }
  // Without an icon, none is claimed.
  app->setApplicationIconImage(nullptr);
  std::unique_ptr<Window> bare = makeWindow(Rect::make(40, 40, 120, 80), windowstyle::kTitled);
  settle();
  // Checks the raw words, because pictures also returns nothing for data that is cut short.
  EXPECT_TRUE(probe->cardinals(bare->windowNumber(), "_NET_WM_ICON").empty());
}

}  // namespace
}  // namespace gp::x11test
