#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gp::json {
namespace {

using nlohmann::json;

// Sorting goes by byte value, so Upper (U is 0x55) is written before alpha (a is 0x61), and the
// nested object has its own keys sorted as well: list before path.
const json kSample = json::parse(R"({"zeta": 1, "alpha": {"path": "/a/b", "list": [1, 2.5, true, null]},
                                     "empty": {}, "none": [], "Upper": "x"})");

TEST(JsonWriteTest, PrettyLayoutIsPinned) {
  EXPECT_EQ(writeSorted(kSample),
            "{\n"
            "  \"Upper\": \"x\",\n"
            "  \"alpha\": {\n"
            "    \"list\": [\n"
            "      1,\n"
            "      2.5,\n"
            "      true,\n"
            "      null\n"
            "    ],\n"
            "    \"path\": \"\\/a\\/b\"\n"
            "  },\n"
            "  \"empty\": {},\n"
            "  \"none\": [],\n"
            "  \"zeta\": 1\n"
            "}");
}

TEST(JsonWriteTest, CompactHasNoSpaces) {
  EXPECT_EQ(writeSorted(kSample, false),
            R"({"Upper":"x","alpha":{"list":[1,2.5,true,null],"path":"\/a\/b"},"empty":{},"none":[],"zeta":1})");
  // The recent-projects file: an array of objects with sorted keys.
  json history = json::array({{{"path", "/Users/u/p"}, {"pinned", true}, {"lastSeen", 1700000000.5}}});
  EXPECT_EQ(writeSorted(history, false), R"([{"lastSeen":1700000000.5,"path":"\/Users\/u\/p","pinned":true}])");
}

TEST(JsonWriteTest, OptionsChangeOnlyWhatTheyName) {
  json doc = {{"b", {{"c", "/"}}}, {"a", 1}};
  struct Case {
    WriteOptions options;
    std::string want;
  };
  WriteOptions spaced;
  spaced.spaceBeforeColon = true;
  WriteOptions wide;
  wide.indent = 4;
  wide.trailingNewline = true;
  WriteOptions plainSlash;
  plainSlash.pretty = false;
  plainSlash.escapeSlash = false;
  // Each case leaves the options it does not set at their defaults, so the expected texts also fix
  // those: two-space indent, escaped slashes, no space before the colon and no final newline.
  const Case cases[] = {
      {spaced, "{\n  \"a\" : 1,\n  \"b\" : {\n    \"c\" : \"\\/\"\n  }\n}"},
      {wide, "{\n    \"a\": 1,\n    \"b\": {\n        \"c\": \"\\/\"\n    }\n}\n"},
      {plainSlash, R"({"a":1,"b":{"c":"/"}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(writeSorted(doc, c.options), c.want);
  EXPECT_EQ(writeSorted(json::array(), true), "[]");
  EXPECT_EQ(writeSorted(json("a/b"), true), R"("a\/b")");
}

TEST(JsonWriteTest, StringsAndNumbersAreWrittenExactly) {
  struct Case {
    json value;
    std::string want;
  };
  // The two 1000 rows show that the number type survives writing: the integer prints as 1000 and
  // the double as 1000.0, so a reader can still tell them apart.
  const Case cases[] = {
      {json("a/b"), R"("a\/b")"},
      {json("back\\/slash"), R"("back\\\/slash")"},  // a backslash before a slash stays distinct
      {json("line\nnext\t\"q\""), R"("line\nnext\t\"q\"")"},
      {json(std::string("\x01", 1)), R"("\u0001")"},
      {json("中文 ✓ 🎉"), "\"中文 ✓ 🎉\""},  // UTF-8 written as is
      {json(std::string("bad\xff")), "\"bad\xEF\xBF\xBD\""},  // invalid byte becomes U+FFFD
      {json(1000), "1000"},
      {json(1000.0), "1000.0"},
      {json(-0.5), "-0.5"},
      {json(0.1), "0.1"},
      {json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {json(1e300), "1e+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(writeSorted(c.value, false), c.want) << c.want;
  // Keys are escaped like values.
  EXPECT_EQ(writeSorted(json{{"/k", 1}}, false), R"({"\/k":1})");
}

TEST(JsonWriteTest, OutputParsesBackToTheSameValue) {
  // The second document holds the awkward cases: a backslash next to a slash, an embedded NUL, a
  // small exponent and the largest uint64, which would be rounded if it passed through a double.
  for (const json& value : {kSample, json::parse(R"({"s":"a/b\\/c\u0000d","n":[-1,1.5e-7,18446744073709551615]})"),
                            json("\u2028"), json::array({json::object(), json::array()})}) {
    for (bool pretty : {true, false}) {
      auto back = parse(writeSorted(value, pretty));
      ASSERT_TRUE(back) << back.error().message;
      EXPECT_EQ(*back, value);
    }
  }
}

TEST(JsonParseTest, InvalidInputIsAnErrorNeverAnException) {
  // The list mixes syntax errors, such as a trailing comma, a second value after the first or a
  // leading zero, with [1e400], whose syntax is valid but whose number overflows a double.
  const char* cases[] = {
      "", "   ", "{", "[1,]", R"({"a":1,})", "// comment\n{}", "{'a':1}", "nul", "[1] [2]",
      "\"bad \xff byte\"", "\"unterminated", "{\"a\" 1}", "01", "NaN", "[1e400]",
  };
  for (const char* text : cases) {
    auto r = parse(text);
    EXPECT_FALSE(r) << "accepted: " << text;
    if (!r) {
      // rfind with position 0 can match only at the start, so this is a prefix test. The check
      // after it keeps the library's own exception tag out of the message.
      EXPECT_EQ(r.error().message.rfind("invalid JSON: ", 0), 0u) << r.error().message;
      EXPECT_EQ(r.error().message.find("[json.exception"), std::string::npos) << r.error().message;
    }
  }
  auto ok = parse(" {\"a\": [1, \"x\"]} \n");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["a"][1], "x");
}

TEST(JsonParseTest, NestingIsLimited) {
  // Puts arrays inside each other: nested(3) is [[[]]]. A depth of kMaxDepth still parses and one
  // level more fails, so the limit is inclusive.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse(nested(kMaxDepth)));
  auto deep = parse(nested(kMaxDepth + 1));
  ASSERT_FALSE(deep);
  EXPECT_NE(deep.error().message.find("nested"), std::string::npos);
  EXPECT_FALSE(parse(std::string(1000000, '[')));  // no stack exhaustion on hostile input
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(parse("[\"" + std::string(5000, '[') + "\"]"));
  // Sibling containers do not add up.
  std::string wide = "[";
  // Makes [[[]],[[]],...] with 2000 siblings but a depth of only 3. A counter that did not go down
  // at closing brackets would climb to 4001 here.
  for (int i = 0; i < 2000; ++i) wide += std::string(i ? "," : "") + "[[]]";
  EXPECT_TRUE(parse(wide + "]"));
}

TEST(JsonNumberTest, ToInt64TakesWholeNumbersWithinSixtyFourBits) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> want;
  };
  const Case cases[] = {
      {"0", 0},
      {"1000", 1000},
      {"1000.0", 1000},
      {"1e3", 1000},
      {"-0.0", 0},
      {"-42", -42},
      {"1.5", std::nullopt},
      {"-0.000001", std::nullopt},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"-9223372036854775808.0", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},       // read as unsigned
      {"18446744073709551615", std::nullopt},
      {"18446744073709551616", std::nullopt},      // beyond 64 bits: a double
      {"-9223372036854775809", std::nullopt},      // rounds to -2^63 as a double
      {"9223372036854775807.0", std::nullopt},     // rounds to 2^63
      {"1e19", std::nullopt},
      {"-1e300", std::nullopt},
      {"100000000000000000000000", std::nullopt},
      {"\"12\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  // A text that fails to parse stops the test at the assertion, so an expected nullopt can only
  // come from toInt64 refusing the value.
  for (const auto& c : cases) {
    auto value = parse(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(toInt64(*value), c.want) << c.text;
  }
}

TEST(JsonNumberTest, ToDoubleTakesEveryNumberAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> want;
  };
  // 18446744073709551615 has no exact double; the parsed integer and the C++ literal both round to
  // 2^64, so they compare equal.
  const Case cases[] = {
      {"1", 1.0},
      {"-2.5", -2.5},
      {"18446744073709551615", 18446744073709551615.0},
      {"1e308", 1e308},
      {"\"1\"", std::nullopt},
      {"false", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(toDouble(*parse(c.text)), c.want) << c.text;
  // Integers and doubles stay apart as parsed.
  EXPECT_TRUE(parse("1000")->is_number_integer());
  EXPECT_TRUE(parse("1000.0")->is_number_float());
}

}  // namespace
}  // namespace gp::json
