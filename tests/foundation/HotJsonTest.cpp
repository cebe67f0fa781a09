/*
 * Exercises typed field readers over simdjson's on-demand parser: a read gives a value when the
 * field exists with a fitting type and range, and std::nullopt otherwise. Two of the tests pass
 * literal JSON through withObject, which lends the parsed top-level object to a callback. The last
 * test parses by itself, because it reuses one parser over several lines. A miss must not spoil
 * the object, so failed and successful reads are mixed on the same one.
 */
#include "platform/foundation/HotJson.h"

#include <gtest/gtest.h>

#include <limits>

namespace gp::hotjson {
namespace {

// Parses `text` and hands its top-level object to `body`.
template <typename Body>
void withObject(const std::string& text, Body body) {
  // An on-demand object reads lazily from the parser, the padded text and the document, so all
  // three stay alive in this frame until body returns; body must not keep the object.
  simdjson::ondemand::parser parser;
  simdjson::padded_string padded(text);
  simdjson::ondemand::document doc;
  ASSERT_EQ(parser.iterate(padded).get(doc), simdjson::SUCCESS);
  simdjson::ondemand::object object;
  ASSERT_EQ(doc.get_object().get(object), simdjson::SUCCESS);
  body(object);
}

TEST(HotJsonTest, Int64FollowsTheDocumentNumberRules) {
  struct Case {
    const char* literal;
    std::optional<std::int64_t> want;
  };
  // 9223372036854775807.0 has no exact double: the nearest is 2^63, one past the largest int64, so
  // it is refused while 1000.0 and 1e3 pass as whole numbers.
  const Case cases[] = {
      {"1000", 1000},
      {"1000.0", 1000},
      {"1e3", 1000},
      {"-0.0", 0},
      {"1.5", std::nullopt},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"9223372036854775807.0", std::nullopt},
      {"1e19", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"{\"x\":1}", std::nullopt},
      {"[5]", std::nullopt},
  };
  for (const auto& c : cases) {
    withObject(std::string("{\"n\":") + c.literal + ",\"after\":7}", [&](auto& object) {
      EXPECT_EQ(getInt64(object, "n"), c.want) << c.literal;
      // A failed read leaves the object readable.
      EXPECT_EQ(getInt64(object, "after"), 7) << c.literal;
    });
  }
}

TEST(HotJsonTest, TypedReadsReturnNulloptOnWrongTypesInAnyOrder) {
  const std::string text =
      R"({"s":"a\/b \u00e9","d":2.5,"i":3,"b":true,"nul":null,"o":{"inner":"x"},"big":1e400})";
  withObject(text, [](auto& object) {
    // Read out of document order, with misses in between.
    EXPECT_EQ(getBool(object, "b"), true);
    EXPECT_EQ(getString(object, "s"), "a/b é");
    EXPECT_EQ(getDouble(object, "d"), 2.5);
    EXPECT_EQ(getDouble(object, "i"), 3.0);
    EXPECT_EQ(getString(object, "missing"), std::nullopt);
    EXPECT_EQ(getString(object, "i"), std::nullopt);
    EXPECT_EQ(getBool(object, "s"), std::nullopt);
    EXPECT_EQ(getDouble(object, "s"), std::nullopt);
    EXPECT_EQ(getBool(object, "nul"), std::nullopt);
    EXPECT_EQ(getInt64(object, "d"), std::nullopt);
    // 1e400 is beyond the largest double, about 1.8e308, so it counts as a miss rather than as
    // infinity.
    EXPECT_EQ(getDouble(object, "big"), std::nullopt);
    EXPECT_EQ(getStringView(object, "s"), "a/b é");
    EXPECT_EQ(getObject(object, "s"), std::nullopt);
    auto inner = getObject(object, "o");
    ASSERT_TRUE(inner);
    EXPECT_EQ(getString(*inner, "inner"), "x");
  });
}

TEST(HotJsonTest, LinesOfALogReadWithOneParser) {
  // The events log shape: one object per line, some lines broken.
  const char* lines[] = {R"({"t":1.5,"tokens":1200})", R"({"t":"oops"})", R"({"t":2,)", R"({"tokens":30.0})"};
  simdjson::ondemand::parser parser;
  std::vector<std::pair<std::optional<double>, std::optional<std::int64_t>>> seen;
  for (const char* line : lines) {
    // The buffer and document are made anew for each line and are gone before the parser takes the
    // next one, since a parser serves one document at a time.
    simdjson::padded_string padded{std::string_view(line)};
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    if (parser.iterate(padded).get(doc) != simdjson::SUCCESS || doc.get_object().get(object) != simdjson::SUCCESS) {
      seen.emplace_back(std::nullopt, std::nullopt);
      continue;
    }
    auto t = getDouble(object, "t");
    auto tokens = getInt64(object, "tokens");
    seen.emplace_back(t, tokens);
  }
  // A broken line still has to add an entry, so positions in seen match those in lines.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(std::optional<double>(1.5), std::optional<std::int64_t>(1200)));
  EXPECT_EQ(seen[1].first, std::nullopt);
  EXPECT_EQ(seen[3].second, 30);
}

}  // namespace
}  // namespace gp::hotjson
