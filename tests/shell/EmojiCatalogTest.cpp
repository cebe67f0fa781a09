// The emoji catalogue: its fixed shape (categories, counts, repeats, the
// code points that must be there), its keywords, the search over them, and
// the joined emoji drawing as one glyph each.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/shell/EmojiCatalog.h"
#include "platform/graphics/TextLayout.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp {
namespace {

// Pins the emoji catalogue both as a list and as something to search. The first tests fix the
// categories and the flat list made from them, and their numbers must agree: the ten category
// sizes add up to the 649 entries of the full list. The later tests go through the keywords, the
// queries and the drawn width of joined entries. The expected counts and texts are written out
// here, so adding, removing or moving an entry can mean changing several of them together.
constexpr std::string_view kJoiner = "\u200D";
// U+FE0F asks for the emoji form of the character before it; U+200D above joins its neighbours
// into one emoji. Neither is visible in an editor, hence the escapes.
constexpr std::string_view kSelector = "\uFE0F";

// std::count returns a signed number; the cast lets callers compare it with unsigned sizes and
// literals.
size_t count(const std::vector<std::string>& list, const std::string& s) {
  return static_cast<size_t>(std::count(list.begin(), list.end(), s));
}

class EmojiCatalogTest : public test::WidgetFixture {};

TEST_F(EmojiCatalogTest, TenCategoriesInTheirOrderWithTheirSizes) {
  struct Row {
    const char* symbol;
    const char* zh;
    const char* en;
    size_t entries;
  };
  const std::vector<Row> expected{
      {"😀", "表情", "Smileys", 66},   {"👋", "人物", "People", 51},     {"🐱", "动物", "Animals", 66},
      {"🍕", "食物", "Food", 74},      {"⚽", "活动", "Activities", 63}, {"✈\uFE0F", "旅行", "Travel", 68},
      {"💡", "物品", "Objects", 87},   {"✅", "符号", "Symbols", 66},    {"🌈", "自然", "Nature", 60},
      {"🚩", "旗帜", "Flags", 48},
  };
  const auto categories = EmojiCatalog::categories();
  ASSERT_EQ(categories.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::string(categories[i].symbol), expected[i].symbol) << i;
    EXPECT_EQ(categories[i].name(settings), expected[i].en) << i;
    EXPECT_EQ(categories[i].entries.size(), expected[i].entries) << expected[i].en;
  }
  // The categories were fetched before the language changed, so name() must look the language up
  // when it is called.
  settings.setLanguage(AppSettings::Language::zh);
  EXPECT_EQ(categories[3].name(settings), "食物");
}

TEST_F(EmojiCatalogTest, AllHoldsEveryEntryWithItsRepeats) {
  const std::vector<std::string>& all = EmojiCatalog::all();
  ASSERT_EQ(all.size(), 649u);
  // Twelve entries are repeats: 🔥 and ⭐ stand three times, 2 + 2 extra, and eight others stand
  // twice, 8 extra, so 649 - 12 = 637. 😀 in the table below is the one that must not repeat.
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 637u);
  struct Repeat {
    const char* emoji;
    size_t times;
  };
  for (const Repeat& r : std::vector<Repeat>{{"🔥", 3}, {"⭐", 3}, {"👑", 2}, {"🍄", 2}, {"🎯", 2}, {"🏆", 2},
                                             {"🚀", 2}, {"🧭", 2}, {"🏴\u200D☠\uFE0F", 2}, {"🌟", 2}, {"😀", 1}})
    EXPECT_EQ(count(all, r.emoji), r.times) << r.emoji;
  // The first entry of each category follows the last of the one before.
  EXPECT_EQ(all.front(), "😀");
  // Smileys fills indexes 0 to 65, so 66 is the first of People.
  EXPECT_EQ(all[66], "👋");
  EXPECT_EQ(all.back(), "🇺🇦");
}

TEST_F(EmojiCatalogTest, TheCodePointsThatMatterAreThere) {
  const std::vector<std::string>& all = EmojiCatalog::all();
  const auto holding = [&](std::string_view part) {
    return std::count_if(all.begin(), all.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
  };
  // Counts entries, not selectors: an entry with two selectors still counts once.
  EXPECT_EQ(holding(kSelector), 76);
  // Exactly the nine joined entries, eight distinct texts.
  std::vector<std::string> joined;
  for (const std::string& e : all)
    if (e.find(kJoiner) != std::string::npos) joined.push_back(e);
  EXPECT_EQ(joined, (std::vector<std::string>{"🧑\u200D💻", "🧑\u200D🚀", "🧑\u200D🎨", "🐻\u200D❄\uFE0F",
                                              "🏴\u200D☠\uFE0F", "❤\uFE0F\u200D🔥", "🏳\uFE0F\u200D🌈",
                                              "🏳\uFE0F\u200D⚧\uFE0F", "🏴\u200D☠\uFE0F"}));
  // Flags are regional-indicator pairs.
  EXPECT_EQ(count(all, "\U0001F1E8\U0001F1F3"), 1u);
}

TEST_F(EmojiCatalogTest, KeywordsAreAFewLowerCaseWords) {
  for (const EmojiCatalog::Category& c : EmojiCatalog::categories()) {
    for (const CatalogEntry& e : c.entries) {
      const std::string k = e.keywords;
      SCOPED_TRACE(std::string(c.nameEn) + " " + e.emoji + " '" + k + "'");
      // Stops on an empty string, because front() and back() below need a character.
      ASSERT_FALSE(k.empty());
      EXPECT_NE(k.front(), ' ');
      EXPECT_NE(k.back(), ' ');
      EXPECT_EQ(k.find("  "), std::string::npos);
      // With no space at either end and no double space, the spaces plus one are the number of
      // words.
      const auto words = std::count(k.begin(), k.end(), ' ') + 1;
      EXPECT_GE(words, 1);
      EXPECT_LE(words, 5);
      // The bytes of a non-ASCII character fall outside these ranges, so accented letters fail
      // too.
      for (char ch : k) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == ' ' || (ch >= '0' && ch <= '9'));
      if (k.find_first_of("0123456789") != std::string::npos) {
        EXPECT_TRUE(k.find("8ball") != std::string::npos || k.find("18") != std::string::npos);
      }
    }
  }
}

TEST_F(EmojiCatalogTest, SearchWantsEveryWordAndListsEachEmojiOnceInCatalogueOrder) {
  // The emoji of `wanted` must come back in this order; others may come too
  // (`absent` must not).
  struct Case {
    const char* query;
    std::vector<std::string> wanted;
    std::vector<std::string> absent;
  };
  // Some cases work against each other. 😀 answers "HAPPY" but not "happy joy", which needs both
  // words. A tab does not part words, so "table\ttennis" misses even the 🏓 that "table tennis"
  // finds.
  const std::vector<Case> cases{
      {"HAPPY", {"😀"}, {}},
      {"happy joy", {"😄"}, {"😀", "😃"}},
      {"cat", {"🐱", "🐛"}, {}},
      {"fire", {"🚒", "🔥", "🧨", "❤\uFE0F\u200D🔥"}, {}},
      {"star", {"🤩", "⭐", "🌟"}, {}},
      {"table tennis", {"🏓"}, {"🎾"}},
      {"tennis", {"🎾", "🏓"}, {}},
      {"  tennis  ", {"🎾", "🏓"}, {}},
      {"table\ttennis", {}, {"🏓", "🎾"}},
      {"zzqx", {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found = EmojiCatalog::search(c.query);
    SCOPED_TRACE(c.query);
    // Holds the wanted emoji in the order they were found, so extra hits are ignored, but a
    // missing, misplaced or doubled one fails.
    std::vector<std::string> seen;
    for (const std::string& e : found)
      if (std::find(c.wanted.begin(), c.wanted.end(), e) != c.wanted.end()) seen.push_back(e);
    EXPECT_EQ(seen, c.wanted);
    for (const std::string& e : c.absent) EXPECT_EQ(count(found, e), 0u) << e;
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size()) << "each emoji once";
  }
  // The table cannot show this: with nothing wanted, `seen` is empty whatever the search returns.
  EXPECT_EQ(EmojiCatalog::search("zzqx"), std::vector<std::string>{});
  // A query without words gives the full list, repeats included, unlike the once-only results
  // above.
  for (const char* none : {"", "   "}) EXPECT_EQ(EmojiCatalog::search(none), EmojiCatalog::all()) << "'" << none << "'";
}

// With its joiners an entry is one glyph, about as wide as any single
// emoji; without them its parts would stand side by side.
TEST_F(EmojiCatalogTest, JoinedEntriesDrawAsOneGlyph) {
  const TextStyle style{FontDescriptor::system(19)};
  const double single = TextLayout("😀", style).inkBounds().size.width;
  // The widths below are judged against this one, so it must be a really drawn emoji.
  ASSERT_GT(single, 10);
  for (const std::string& e : EmojiCatalog::all()) {
    if (e.find(kJoiner) == std::string::npos) continue;
    const double width = TextLayout(e, style).inkBounds().size.width;
    EXPECT_LT(width, single * 1.3) << e;
    std::string apart = e;
    // Searches again from the start after each erase, until no joiner is left; selectors stay in.
    for (size_t at; (at = apart.find(kJoiner)) != std::string::npos;) apart.erase(at, kJoiner.size());
    // The limits leave a gap between them: with a single emoji 20 wide, a joined one stays under
    // 26 and its loose parts exceed 32.
    EXPECT_GT(TextLayout(apart, style).inkBounds().size.width, single * 1.6) << "apart: " << e;
  }
}

}  // namespace
}  // namespace gp
