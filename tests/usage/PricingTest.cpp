// Price table, cost formula, model display names and compact token texts.
#include <gtest/gtest.h>

#include "app/usage/Pricing.h"
#include "app/usage/StringPool.h"
#include "app/usage/Tok.h"
#include "app/usage/UsageEvent.h"

namespace gp {
namespace {

// The four numbers of a rate are prices per million tokens, in the same order as the counts passed
// to Pricing::cost.
TEST(Pricing, RateByFamily) {
  struct Case {
    std::optional<std::string_view> model;
    Pricing::Rate rate;
  };
  const Pricing::Rate opus{5, 25, 6.25, 0.5}, haiku{1, 5, 1.25, 0.1}, other{3, 15, 3.75, 0.3};
  // The family name is matched anywhere in the identifier and in any letter case. Opus wins over
  // haiku when both occur, and whatever names neither, even an absent or empty model, is charged
  // at the third rate instead of being free.
  const Case cases[] = {
      {"claude-opus-4-6", opus},         {"OPUS", opus},
      {"claude-3-5-haiku-20241022", haiku}, {"claude-sonnet-4-5", other},
      {std::nullopt, other},             {"", other},
      {"opus-haiku", opus},              {"gpt-4", other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pricing::rate(c.model), c.rate) << c.model.value_or("(absent)");
  }
}

TEST(Pricing, EarlyOpusModelsAtTheirOwnRate) {
  struct Case {
    const char* model;
    Pricing::Rate rate;
  };
  const Pricing::Rate early{15, 75, 18.75, 1.5}, opus{5, 25, 6.25, 0.5};
  // The match is exact about digits: 20250514 gets the early rate and 20250515 does not, and 4-10
  // must not pass for 4-1. Letter case and a trailing [1m] make no difference.
  const Case cases[] = {
      {"claude-opus-4-20250514", early},
      {"claude-opus-4-20250514[1m]", early},
      {"CLAUDE-OPUS-4-20250514", early},
      {"claude-opus-4-1-20250805", early},
      {"claude-opus-4-1-20250805[1m]", early},
      {"claude-3-opus-20240229", early},
      {"claude-3-opus-latest", early},
      // Later Opus models, and identifiers that only look alike, keep the family's rate.
      {"claude-opus-4-5-20251101", opus},
      {"claude-opus-4-6", opus},
      {"claude-opus-4-6[1m]", opus},
      {"claude-opus-4-20250515", opus},
      {"claude-opus-4-10-20260101", opus},
      {"my-claude-3-opus-copy", opus},
  };
  for (const Case& c : cases) EXPECT_EQ(Pricing::rate(c.model), c.rate) << c.model;
  // The cost formula uses that rate: a million tokens of each kind.
  EXPECT_DOUBLE_EQ(Pricing::cost(1'000'000, 1'000'000, 1'000'000, 1'000'000, "claude-3-opus-20240229"),
                   15 + 75 + 18.75 + 1.5);
}

TEST(Pricing, Cost) {
  EXPECT_DOUBLE_EQ(Pricing::cost(1'000'000, 0, 0, 0, "claude-opus-4-6"), 5.0);
  // An absent model is still charged: 2,000,000 tokens at 0.3 per million give 0.6.
  EXPECT_DOUBLE_EQ(Pricing::cost(0, 0, 0, 2'000'000, std::nullopt), 0.6);
  // Each count meets its own price: 1000 + 10,000 + 3750 + 400 = 15,150, divided by a million is
  // 0.01515.
  EXPECT_DOUBLE_EQ(Pricing::cost(1000, 2000, 3000, 4000, "claude-haiku-4-5"),
                   (1000 * 1.0 + 2000 * 5.0 + 3000 * 1.25 + 4000 * 0.1) / 1e6);
  EXPECT_DOUBLE_EQ(Pricing::cost(0, 0, 0, 0, "claude-opus-4-6"), 0.0);
}

TEST(Pricing, DisplayNames) {
  struct Case {
    std::optional<std::string_view> model;
    const char* name;  // nullptr: unknown
  };
  // The version may stand before or after the family. A long digit group is not taken as a minor
  // version, so both 4-20250514 and 4-123 give just 4. A family name inside a longer word, as in
  // myopus-7, is found but shown without its number.
  const Case cases[] = {
      {"claude-opus-4-6", "Opus 4.6"},
      {"claude-opus-4-6[1m]", "Opus 4.6"},
      {"claude-sonnet-4-5-20250929", "Sonnet 4.5"},
      {"claude-sonnet-4-20250514", "Sonnet 4"},
      {"claude-3-5-sonnet-20241022", "Sonnet 3.5"},
      {"claude-3-haiku-20240307", "Haiku 3"},
      {"claude-haiku-4-5[1m]", "Haiku 4.5"},
      {"CLAUDE-FABLE-1", "Fable 1"},
      {"opus", "Opus"},
      {"myopus-7", "Opus"},
      {"claude-opus-4-123", "Opus 4"},
      {"claude-sonnet-4-5", "Sonnet 4.5"},
      {"anthropic/claude-sonnet-4.5", "Sonnet 4.5"},
      {"Sonnet 4.5", "Sonnet 4.5"},
      {"claude-neptune-1-20260101", "Neptune 1"},  // a family the table does not know
      {"claude-3-20250805", nullptr},
      {"claude-", nullptr},
      {"claude-4.5.", nullptr},
      {"[1m]", nullptr},
      {"gpt-4", nullptr},
      {"", nullptr},
      {std::nullopt, nullptr},
  };
  const TextPicker zh = chineseTexts(), en = englishTexts();
  for (const Case& c : cases) {
    const std::string label(c.model.value_or("(absent)"));
    // A recognised name reads the same in both languages; only the fallback word is translated.
    if (c.name) {
      EXPECT_EQ(Pricing::displayName(c.model, en), c.name) << label;
      EXPECT_EQ(Pricing::displayName(c.model, zh), c.name) << label;
    } else {
      EXPECT_EQ(Pricing::displayName(c.model, en), "Unknown") << label;
      EXPECT_EQ(Pricing::displayName(c.model, zh), "未知") << label;
    }
  }
}

TEST(Tok, Fmt) {
  // The unit is chosen before rounding, so 999,999 stays in thousands and shows as 1000.0k.
  // Negative numbers are written out in full, and M is the largest unit, even for INT64_MAX.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},          {999, "999"},         {1000, "1.0k"},     {12'345, "12.3k"},
      {999'999, "1000.0k"}, {1'000'000, "1.0M"}, {1'500'000, "1.5M"}, {-5, "-5"},
      {-2'000'000, "-2000000"}, {INT64_MAX, "9223372036854.8M"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(Tok::fmt(n), text) << n;
}

TEST(Tok, TotalCountsDonesOnlyAndSaturates) {
  StringPool pool;
  UsageEventFields f{1, "d", "done", "p", {}, {}, 1, 2, 3, 4, 99, {}};
  // 1 + 2 + 3 + 4 = 10; the 99 after them is not part of the total.
  EXPECT_EQ(Tok::total(UsageEvent::make(f, pool)), 10);
  f.tok_out.reset();
  // A missing count adds nothing: without the 2 of tok_out, 8 remains.
  EXPECT_EQ(Tok::total(UsageEvent::make(f, pool)), 8);
  f.event = "run";
  EXPECT_EQ(Tok::total(UsageEvent::make(f, pool)), 0);
  // Adding these two counts plainly would overflow a signed 64-bit integer, so the total has to
  // stop at INT64_MAX.
  UsageEventFields huge{1, "d", "done", "p", {}, {}, INT64_MAX, INT64_MAX, {}, {}, {}, {}};
  EXPECT_EQ(Tok::total(UsageEvent::make(huge, pool)), INT64_MAX);
}

}  // namespace
}  // namespace gp
