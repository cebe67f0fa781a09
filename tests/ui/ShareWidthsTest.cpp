// Sharing a row's room among its columns: equal while every column fits its
// share, a column that needs more gets its need, and a room too small for
// every need gives each its least width and the rest by what it lacks.
#include "platform/ui/ShareWidths.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace gp {
namespace {

TEST(ShareWidths, EachColumnGetsItsShareOrWhatItNeeds) {
  struct Case {
    const char* what;
    std::vector<double> needs, least;
    double room;
    std::vector<double> widths;
  };
  const std::vector<Case> cases{
      {"all fit: equal shares", {20, 30, 40}, {}, 150, {50, 50, 50}},
      {"one needs more: it takes it", {20, 90, 30}, {}, 160, {35, 90, 35}},
      {"taking it pushes another over its share", {20, 70, 50}, {}, 150, {30, 70, 50}},
      {"too little room: by need", {100, 100, 200}, {}, 200, {50, 50, 100}},
      {"too little room: least first, the rest by what is lacking", {60, 100}, {40, 40}, 120, {50, 70}},
      {"less room than the least widths: by least", {60, 100}, {30, 90}, 60, {15, 45}},
      {"no room", {10, 10}, {}, -5, {0, 0}},
      {"no columns", {}, {}, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> got = shareWidths(c.needs, c.room, c.least);
    ASSERT_EQ(got.size(), c.widths.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.widths[i], 1e-9) << "column " << i;
    if (!got.empty() && c.room > 0) {
      EXPECT_NEAR(std::accumulate(got.begin(), got.end(), 0.0), c.room, 1e-9) << "the room is used, no more";
    }
  }
}

}  // namespace
}  // namespace gp
