// Blurred shadows kept between frames: what frames keep using stays, what a
// scroll went past goes at the next letting go.
#include "platform/graphics/cairo/ShadowCache.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

ShadowCache::Key key(int32_t n) { return ShadowCache::Key{{n, 7, 3}}; }

cairo_surface_t* mask(int side) { return cairo_image_surface_create(CAIRO_FORMAT_A8, side, side); }

TEST(ShadowCache, LettingGoDropsOnlyWhatNoFrameUsedSinceTheLastTime) {
  ShadowCache cache;
  cache.insert(key(1), mask(40));  // a card that stays in sight
  cache.insert(key(2), mask(40));  // one a scroll goes past
  cache.insert(key(3), mask(80));  // one inserted and then found again
  ASSERT_EQ(cache.size(), 3u);
  const size_t before = cache.bytes();

  // A frame after the first letting go uses 1 and 3; 2 is not asked for.
  cache.dropUnusedSinceLastCall();
  EXPECT_EQ(cache.size(), 3u) << "all of them were used since the cache began";
  ASSERT_NE(cache.find(key(1)), nullptr);
  ASSERT_NE(cache.find(key(3)), nullptr);
  cache.dropUnusedSinceLastCall();
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.find(key(2)), nullptr);
  EXPECT_EQ(cache.bytes(), before - size_t(cairo_format_stride_for_width(CAIRO_FORMAT_A8, 40)) * 40);

  // Something new since then stays too; with no frame at all, everything goes.
  ASSERT_NE(cache.find(key(1)), nullptr);
  cache.insert(key(4), mask(10));
  cache.dropUnusedSinceLastCall();
  EXPECT_NE(cache.find(key(1)), nullptr);
  EXPECT_NE(cache.find(key(4)), nullptr);
  EXPECT_EQ(cache.find(key(3)), nullptr);
  cache.dropUnusedSinceLastCall();
  cache.dropUnusedSinceLastCall();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace gp
