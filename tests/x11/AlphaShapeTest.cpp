// Cutting a window to the pixels it shows: runs per row, grown downwards
// while they repeat, faint pixels left out.
#include "platform/x11/AlphaShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gp {
namespace {

// An image from rows of characters: '#' opaque, '+' faint (alpha 32), '.' clear.
Image picture(const std::vector<std::string>& rows) {
  Image image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      uint8_t a = rows[y][x] == '#' ? 255 : rows[y][x] == '+' ? 32 : 0;
      image.setPixel(int(x), int(y), Rgba8{a, 0, 0, a});
    }
  return image;
}

TEST(AlphaShape, VisibleSpansOfPictures) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<PixelSpan> spans;
  } cases[] = {
      {"clear", {"....", "...."}, {}},
      {"full", {"###", "###"}, {{0, 0, 3, 2}}},
      {"ring",
       {"#####", "#...#", "#...#", "#####"},
       {{0, 0, 5, 1}, {0, 1, 1, 2}, {4, 1, 1, 2}, {0, 3, 5, 1}}},
      {"faint glow left out", {"+##+", "+..+"}, {{1, 0, 2, 1}}},
      {"runs that move", {"##..", ".##.", "..##"}, {{0, 0, 2, 1}, {1, 1, 2, 1}, {2, 2, 2, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(visibleSpans(picture(c.rows), 64), c.spans) << c.what;
}

// The per-frame scan marks each pixel by its alpha against the threshold and
// says whether any mark changed, over lengths the vector loop splits.
TEST(AlphaShape, NotingShownPixelsMarksEachAndSaysWhetherAnyChanged) {
  for (size_t count : {size_t(1), size_t(7), size_t(31), size_t(64), size_t(67)}) {
    SCOPED_TRACE(count);
    std::vector<uint32_t> pixels(count);
    for (size_t k = 0; k < count; ++k) pixels[k] = uint32_t((k * 37) % 256) << 24;
    std::vector<uint8_t> shown(count, 0);
    const bool anyShows = noteShownPixels(pixels.data(), shown.data(), count, 128);
    bool expectAny = false;
    for (size_t k = 0; k < count; ++k) {
      const uint8_t on = (pixels[k] >> 24) >= 128;
      EXPECT_EQ(shown[k], on) << "pixel " << k;
      expectAny = expectAny || on;
    }
    EXPECT_EQ(anyShows, expectAny);
    EXPECT_FALSE(noteShownPixels(pixels.data(), shown.data(), count, 128)) << "nothing changed since";
    pixels[count - 1] ^= 0x80000000u;  // the last one crosses the threshold
    EXPECT_TRUE(noteShownPixels(pixels.data(), shown.data(), count, 128));
    EXPECT_EQ(shown[count - 1], (pixels[count - 1] >> 24) >= 128);
  }
}

// The cut made the plain way: each row's runs, a run grown downwards while
// the row below has one just like it.
std::vector<PixelSpan> plainSpans(const Image& image, uint8_t threshold, PixelSpan area) {
  std::vector<PixelSpan> done, open;
  const int right = std::min(int(area.x) + int(area.width), image.width());
  const int bottom = std::min(int(area.y) + int(area.height), image.height());
  for (int y = area.y; y < bottom; ++y) {
    std::vector<PixelSpan> row, next;
    for (int x = area.x; x < right;) {
      if (image.pixel(x, y).a < threshold) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < right && image.pixel(x, y).a >= threshold) ++x;
      row.push_back({int16_t(start), int16_t(y), uint16_t(x - start), 1});
    }
    for (PixelSpan& r : row) {
      auto same = std::find_if(open.begin(), open.end(),
                               [&](const PixelSpan& o) { return o.x == r.x && o.width == r.width; });
      if (same == open.end()) {
        next.push_back(r);
        continue;
      }
      ++same->height;
      next.push_back(*same);
      open.erase(same);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = next;
  }
  done.insert(done.end(), open.begin(), open.end());
  std::sort(done.begin(), done.end(),
            [](const PixelSpan& a, const PixelSpan& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return done;
}

// Cutting from the map of shown pixels gives the very rectangles the plain
// scan of the picture gives, over the whole picture and over parts of it:
// repeated rows, runs that move, widen or split, a ring and a noisy glow.
TEST(AlphaShape, SpansFromTheShownMapMatchThePlainScanOfThePicture) {
  std::vector<std::vector<std::string>> pictures = {
      {"....", "...."},
      {"#####", "#...#", "#...#", "#...#", "#####"},
      {"##..##", "##..##", "###.##", "#....#", "#....#", "######"},
      {"+##+", "+..+", "####"},
      {"##..", ".##.", "..##", "..##"},
  };
  std::vector<std::string> noisy;
  uint32_t seed = 7;
  for (int y = 0; y < 23; ++y) {
    std::string row;
    for (int x = 0; x < 37; ++x) {
      seed = seed * 1103515245u + 12345u;
      row += (seed >> 16) % 3 == 0 ? '.' : (seed >> 16) % 3 == 1 ? '+' : '#';
    }
    noisy.push_back(row);
    if (y % 4 == 0) noisy.push_back(row);  // some rows repeat
  }
  pictures.push_back(noisy);
  for (const auto& rows : pictures) {
    const Image image = picture(rows);
    const int w = image.width(), h = image.height();
    std::vector<uint8_t> shown(size_t(w) * size_t(h), 0);
    (void)noteShownPixels(image.premultiplied(), shown.data(), shown.size(), 64);
    const PixelSpan whole{0, 0, uint16_t(w), uint16_t(h)};
    EXPECT_EQ(shownSpans(shown.data(), w, h, whole), plainSpans(image, 64, whole)) << rows.front();
    EXPECT_EQ(visibleSpans(image, 64), plainSpans(image, 64, whole)) << rows.front();
    for (PixelSpan part : {PixelSpan{1, 1, 2, 2}, PixelSpan{0, 1, uint16_t(w), 2}, PixelSpan{2, 0, 30, 40},
                           PixelSpan{0, 0, 0, 3}})
      EXPECT_EQ(shownSpans(shown.data(), w, h, part), plainSpans(image, 64, part))
          << rows.front() << " within " << part.x << "," << part.y << " " << part.width << "x" << part.height;
  }
}

// What a frame changed of the cut, read against the map before it: the
// pixels that came to show and those that stopped, each exactly once, only
// within the area, and the map left as a fresh note of the picture.
TEST(AlphaShape, AChangeOfTheCutIsThePixelsThatCameAndWentWithinTheArea) {
  struct Case {
    const char* what;
    std::vector<std::string> before, after;
    PixelSpan area;
    std::vector<PixelSpan> came, went;
  } cases[] = {
      {"nothing changed", {".##.", ".##."}, {".##.", ".##."}, {0, 0, 4, 2}, {}, {}},
      {"a glow's edge grows", {"..##..", "..##.."}, {".####.", "..##.."}, {0, 0, 6, 2},
       {{1, 0, 1, 1}, {4, 0, 1, 1}}, {}},
      {"and shrinks back", {".####.", "..##.."}, {"..##..", "..##.."}, {0, 0, 6, 2}, {},
       {{1, 0, 1, 1}, {4, 0, 1, 1}}},
      {"faint pixels count as clear", {"+##+", "####"}, {"####", "+##+"}, {0, 0, 4, 2},
       {{0, 0, 1, 1}, {3, 0, 1, 1}}, {{0, 1, 1, 1}, {3, 1, 1, 1}}},
      {"a run that moves, grown down", {"##..", "##.."}, {"..##", "..##"}, {0, 0, 4, 2}, {{2, 0, 2, 2}},
       {{0, 0, 2, 2}}},
      {"outside the area nothing", {"#..#", "#..#"}, {".##.", ".##."}, {1, 0, 2, 2}, {{1, 0, 2, 2}}, {}},
      {"an area beyond the picture is clipped", {"....", "...."}, {"...#", "...#"}, {2, 1, 9, 9},
       {{3, 1, 1, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image before = picture(c.before), after = picture(c.after);
    const int w = before.width(), h = before.height();
    std::vector<uint8_t> shown(size_t(w) * size_t(h), 0), scratch;
    (void)noteShownPixels(before.premultiplied(), shown.data(), shown.size(), 64);
    const ShownChange change = noteShownChange(after.premultiplied(), shown.data(), w, h, c.area, 64, scratch);
    EXPECT_EQ(change.came, c.came);
    EXPECT_EQ(change.went, c.went);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inArea = x >= c.area.x && x < c.area.x + c.area.width && y >= c.area.y && y < c.area.y + c.area.height;
        const Image& now = inArea ? after : before;
        EXPECT_EQ(shown[size_t(y) * size_t(w) + size_t(x)], now.pixel(x, y).a >= 64) << x << "," << y;
      }
  }
}

// Frames that only fade what they drew (a breathing glow): a pixel that
// fades below the threshold is cut out as always, but is not added back when
// it brightens again while it keeps some alpha, so the cut settles at the
// glow's faintest outline; one that went clear comes back as new, and a
// frame that is not a fade adds what shows again. Pictures: '#' opaque, '+'
// faint (below the threshold, above clear), '.' clear.
TEST(AlphaShape, AFadeCutsWhatDimsAndDoesNotAddItBackWhileItKeepsSomeAlpha) {
  struct Step {
    std::vector<std::string> picture;
    bool fadesOnly;
    std::vector<PixelSpan> came, went;
    std::vector<std::string> cut;  // the pixels kept after it: '#' kept
  };
  struct Case {
    const char* what;
    std::vector<std::string> first;  // noted whole
    std::vector<Step> steps;
  } cases[] = {
      {"a glow's edge dims, then brightens: cut once, not added back",
       {"####"},
       {{{"+##+"}, true, {}, {{0, 0, 1, 1}, {3, 0, 1, 1}}, {".##."}},
        {{"####"}, true, {}, {}, {".##."}},
        {{"+##+"}, true, {}, {}, {".##."}},
        {{"####"}, true, {}, {}, {".##."}}}},
      {"what fades out whole comes back as it fades in",
       {"##"},
       {{{"++"}, true, {}, {{0, 0, 2, 1}}, {".."}},
        {{".."}, true, {}, {}, {".."}},
        {{"##"}, true, {{0, 0, 2, 1}}, {}, {"##"}}}},
      {"a layer fading in from clear is added",
       {"...."},
       {{{".++."}, true, {}, {}, {"...."}}, {{".##."}, true, {{1, 0, 2, 1}}, {}, {".##."}}}},
      {"a frame that is not a fade adds what faded back",
       {"####"},
       {{{"+##+"}, true, {}, {{0, 0, 1, 1}, {3, 0, 1, 1}}, {".##."}},
        {{"####"}, false, {{0, 0, 1, 1}, {3, 0, 1, 1}}, {}, {"####"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image first = picture(c.first);
    const int w = first.width(), h = first.height();
    std::vector<uint8_t> shown(size_t(w) * size_t(h), 0), scratch;
    (void)noteShownPixels(first.premultiplied(), shown.data(), shown.size(), 64);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      const Image now = picture(step.picture);
      const ShownChange change = noteShownChange(now.premultiplied(), shown.data(), w, h,
                                                 {0, 0, uint16_t(w), uint16_t(h)}, 64, scratch, step.fadesOnly);
      EXPECT_EQ(change.came, step.came);
      EXPECT_EQ(change.went, step.went);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          EXPECT_EQ(shown[size_t(y) * size_t(w) + size_t(x)] == 1, step.cut[size_t(y)][size_t(x)] == '#')
              << x << "," << y;
    }
  }
}

// The vector loop and the one-by-one loop of a fade agree, over lengths the
// vector loop splits and every kind of pixel: what shows, what fades below
// the threshold, what went clear, each against every earlier note.
TEST(AlphaShape, AFadeReadsEveryPixelAlikeWhateverItsPlaceInARow) {
  const uint8_t alphas[] = {0, 10, 63, 64, 200, 255};
  const uint8_t notes[] = {0, 1, kFadedOut};
  for (int count : {1, 15, 16, 33, 54}) {
    SCOPED_TRACE(count);
    const auto n = static_cast<size_t>(count);
    std::vector<uint32_t> pixels(n);
    std::vector<uint8_t> shown(n), expected(n), scratch;
    std::vector<int> came, went;
    for (int k = 0; k < count; ++k) {
      const uint8_t a = alphas[size_t(k) % std::size(alphas)], note = notes[size_t(k / 6) % std::size(notes)];
      pixels[size_t(k)] = uint32_t(a) << 24;
      shown[size_t(k)] = note;
      const bool on = a >= 64, comes = on && note == 0, goes = !on && note == 1;
      expected[size_t(k)] = comes || (on && note == 1) ? 1 : (goes || note == kFadedOut) && a > 0 ? kFadedOut : 0;
      if (comes) came.push_back(k);
      if (goes) went.push_back(k);
    }
    const ShownChange change =
        noteShownChange(pixels.data(), shown.data(), count, 1, {0, 0, uint16_t(count), 1}, 64, scratch, true);
    EXPECT_EQ(shown, expected);
    const auto columns = [](const std::vector<PixelSpan>& spans) {
      std::vector<int> xs;
      for (const PixelSpan& s : spans)
        for (int x = s.x; x < s.x + s.width; ++x) xs.push_back(x);
      return xs;
    };
    EXPECT_EQ(columns(change.came), came);
    EXPECT_EQ(columns(change.went), went);
  }
}

// Over pictures large enough to be read in several strips of rows, with
// noise that changes from frame to frame: the change's rectangles cover the
// pixels that came and went exactly, none twice, sorted as the server is told.
TEST(AlphaShape, AChangeReadInStripsCoversEachChangedPixelOnce) {
  const int w = 300, h = 500;  // more rows than one strip holds
  ASSERT_GT(w * h, kShownChangeStripBytes);
  uint32_t seed = 11;
  const auto noisy = [&](int dense) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t a = (seed >> 16) % 8 < uint32_t(dense) ? 200 : (y / 40 + x / 60) % 2 ? 255 : 0;
        image.setPixel(x, y, Rgba8{a, 0, 0, a});
      }
    return image;
  };
  const Image before = noisy(1), after = noisy(2);
  std::vector<uint8_t> shown(size_t(w) * size_t(h), 0), scratch;
  (void)noteShownPixels(before.premultiplied(), shown.data(), shown.size(), 128);
  const PixelSpan area{7, 3, 280, 490};
  const ShownChange change = noteShownChange(after.premultiplied(), shown.data(), w, h, area, 128, scratch);
  EXPECT_LE(scratch.size(), size_t(2 * kShownChangeStripBytes + 2 * area.width)) << "working room stays small";
  std::vector<int> cover(size_t(w) * size_t(h), 0);
  const auto paint = [&](const std::vector<PixelSpan>& spans, int mark) {
    for (size_t i = 0; i < spans.size(); ++i) {
      const PixelSpan& s = spans[i];
      if (i > 0) {
        const PixelSpan& p = spans[i - 1];
        EXPECT_TRUE(p.y < s.y || (p.y == s.y && p.x < s.x)) << "sorted by y, then x";
      }
      for (int y = s.y; y < s.y + s.height; ++y)
        for (int x = s.x; x < s.x + s.width; ++x) cover[size_t(y) * size_t(w) + size_t(x)] += mark;
    }
  };
  paint(change.came, 1);
  paint(change.went, 10);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inArea = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      const bool was = before.pixel(x, y).a >= 128, is = after.pixel(x, y).a >= 128;
      const int expected = !inArea || was == is ? 0 : is ? 1 : 10;
      wrong += cover[size_t(y) * size_t(w) + size_t(x)] != expected;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace gp
