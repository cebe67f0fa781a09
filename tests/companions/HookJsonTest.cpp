/*
 * Parses JSON texts with JsonDoc and compares what its values read back, from plain acceptance
 * through numbers, strings and lookups to the limits on what is kept. Most tests are tables: a row
 * holds a text and its expected result, and a loop runs the rows under a trace that names the
 * current one. A parse gives an optional document, and values are read from its root while that
 * document is still in scope. The last test goes the other way round and parses a line that
 * JsonOut wrote.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "companions/hook/JsonDoc.h"
#include "companions/hook/JsonOut.h"

namespace gp::hook {
namespace {

// Rows such as "[1] [2]" and {"a":1}x begin with a complete value, so they pass only if the parser
// reads on to the end of the text instead of stopping after the first value.
TEST(HookJson, AcceptsValidDocumentsAndRejectsEverythingElse) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", true},
      {" \t\r\n[ ] ", true},
      {R"("just a string")", true},
      {"-0.5e+10", true},
      {"", false},
      {"{", false},
      {R"({"a":1,})", false},
      {"[1,]", false},
      {R"({"a" 1})", false},
      {R"({a:1})", false},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"1e", false},
      {"+1", false},
      {"tru", false},
      {"nul", false},
      {R"("unterminated)", false},
      {"\"raw\ncontrol\"", false},
      {R"("bad \q escape")", false},
      {R"("short \u12")", false},
      {"[1] [2]", false},
      {R"({"a":1}x)", false},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ carries on after a failed row, and its message would show only true against false;
    // the trace adds which text it was.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonDoc::parse(c.text).has_value(), c.valid);
  }
}

TEST(HookJson, NestingBeyondTheLimitIsRefused) {
  // The brackets balance, so only the depth can be the reason for a refusal. 200 levels fail by
  // default and pass with 256, while 100 pass by default, which puts the default limit between the
  // two.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  EXPECT_FALSE(JsonDoc::parse(deep));
  EXPECT_TRUE(JsonDoc::parse(deep, 256));
  EXPECT_TRUE(JsonDoc::parse(std::string(100, '[') + std::string(100, ']')));
}

TEST(HookJson, NumbersReadAsIntegersOnlyWhenWholeAndInRange) {
  struct Case {
    std::string text;
    // No value means not whole, outside 64 bits or not a number at all. The two rows around
    // INT64_MAX have the same double, 2^63, so a reader that went through a double could not tell
    // them apart.
    std::optional<std::int64_t> asInt;
    std::optional<double> asDouble;
  } cases[] = {
      {"42", 42, 42.0},
      {"-7", -7, -7.0},
      {"1000.0", 1000, 1000.0},
      {"1.5e3", 1500, 1500.0},
      {"12.7", std::nullopt, 12.7},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0},
      {"1e19", std::nullopt, 1e19},
      {"1e999", std::nullopt, std::nullopt},
      {"-1e999", std::nullopt, std::nullopt},
      {"1e-999", 0, 0.0},
      {"\"5\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = JsonDoc::parse(c.text);
    // 1e999 is valid JSON and must parse; only reading it gives none. The assertion also keeps the
    // lines below from using an empty optional.
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root().int64(), c.asInt);
    EXPECT_EQ(doc->root().number(), c.asDouble);
  }
}

TEST(HookJson, StringsAreDecoded) {
  struct Case {
    std::string text;
    std::string decoded;
  } cases[] = {
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\n\t\r\b\f")", "\n\t\r\b\f"},
      {R"("\u00e9\u4e2d")", "\xC3\xA9\xE4\xB8\xAD"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud83dx")", "\xEF\xBF\xBDx"},     // a lone high surrogate
      {R"("\ude00")", "\xEF\xBF\xBD"},       // a lone low surrogate
      {R"("\u0000")", std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = JsonDoc::parse(c.text);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root().string(), c.decoded);
  }
}

TEST(HookJson, LookupsChainThroughMissingAndWrongTypes) {
  auto doc = JsonDoc::parse(R"({"a":{"b":[1,{"c":"x"}],"n":null},"a":"second","s":"t","f":false})");
  ASSERT_TRUE(doc);
  JsonValue root = doc->root();
  EXPECT_TRUE(root["a"].isObject());  // the first of two equal keys
  EXPECT_EQ(root["a"]["b"].size(), 2u);
  EXPECT_EQ(root["a"]["b"].children()[1]["c"].string(), "x");
  EXPECT_TRUE(root["a"]["n"].isNull());
  // A lookup that finds nothing returns a value that can be indexed again, so a caller may chain
  // freely and check once at the end.
  EXPECT_FALSE(root["missing"]["deeper"]["still"].present());
  EXPECT_FALSE(root["s"]["x"].present());
  EXPECT_EQ(root["s"].int64(), std::nullopt);
  // The reading is an optional, so a stored false differs from the empty result that the string
  // "s" gives below.
  EXPECT_EQ(root["f"].boolean(), false);
  EXPECT_EQ(root["s"].boolean(), std::nullopt);
  auto values = root.children();
  // Both "a" members are kept in document order, so the second is reachable through children()
  // though a lookup by name stops at the first.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[1].string(), "second");
}

// Limits bound what a document keeps, never what is checked: a value past
// them is still validated, and what is cut says so.
TEST(HookJson, LimitsBoundWhatIsKeptNotWhatIsChecked) {
  // Five bare numbers are easy to swap: the order is depth, string, key, total text, nodes. The
  // table rows set the bounds they do not test to 9 or 99, out of reach of their short texts.
  auto limited = [](int keepDepth, std::size_t string, std::size_t key, std::size_t text, std::size_t nodes) {
    JsonDoc::Limits l;
    l.keepDepth = keepDepth;
    l.maxStringBytes = string;
    l.maxKeyBytes = key;
    l.maxTextBytes = text;
    l.maxNodes = nodes;
    return l;
  };
  // The top object is level 1 and "a" is level 2, so both keep their members; "b" would be level 3
  // and stays empty.
  const JsonDoc::Limits depth2 = limited(2, 100, 100, 1000, 100);
  {
    auto doc = JsonDoc::parse(R"({"a":{"b":{"c":[1,"x"]},"s":"kept"},"t":7})", depth2);
    ASSERT_TRUE(doc);
    JsonValue root = doc->root();
    EXPECT_EQ(root["a"]["s"].string(), "kept");
    EXPECT_TRUE(root["a"]["b"].isObject());  // nested deeper: kept empty
    EXPECT_EQ(root["a"]["b"].size(), 0u);
    EXPECT_FALSE(root["a"]["b"]["c"].present());
    EXPECT_EQ(root["t"].int64(), 7);
  }
  // What is not kept is still read through: damage there spoils the document.
  for (std::string damaged : {R"({"a":{"b":{"c":[1,"x]}}})", R"({"a":{"b":{"c":[1,tru]}}})",
                              R"({"a":{"b":{"c":"\q"}}})", R"({"a":{"b":{"c":01}}})"}) {
    // The damage is an unclosed string, a broken word, an unknown escape and a leading zero, each
    // inside the "b" that is not kept.
    SCOPED_TRACE(damaged);
    EXPECT_FALSE(JsonDoc::parse(damaged, depth2));
  }

  struct Case {
    std::string name;
    std::string text;
    JsonDoc::Limits limits;
    std::vector<std::string> keys;  // looked up in the top object
    // Runs parallel to keys and cut, so all three need the same length. In the text bound row, 6
    // bytes hold "1234" and leave 2 for "56" and 0 for "c", which is then present but empty. A key
    // over its limit cannot be found at all, hence no value.
    std::vector<std::optional<std::string>> strings;
    std::vector<bool> cut;
  } cases[] = {
      // "h", a two-byte "é", "llo": a cut never splits a character.
      {"string of 4", R"({"s":"h\u00e9llo"})", limited(9, 4, 9, 99, 9), {"s"}, {"h\xC3\xA9l"}, {true}},
      {"string of 2", R"({"s":"héllo"})", limited(9, 2, 9, 99, 9), {"s"}, {"h"}, {true}},
      {"string that fits", R"({"s":"héllo"})", limited(9, 6, 9, 99, 9), {"s"}, {"héllo"}, {false}},
      // Values share the text bound, keys do not use it.
      {"text bound", R"({"a":"1234","b":"5678","c":"9"})", limited(9, 9, 9, 6, 9), {"a", "b", "c"},
       {"1234", "56", ""}, {false, true, true}},
      {"long key", R"({"abcdef":"v","abc":"w"})", limited(9, 9, 3, 99, 9), {"abcdef", "abc"},
       {std::nullopt, "w"}, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = JsonDoc::parse(c.text, c.limits);
    ASSERT_TRUE(doc);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(doc->root()[c.keys[i]].string(), c.strings[i]) << c.keys[i];
      EXPECT_EQ(doc->root()[c.keys[i]].cut(), c.cut[i]) << c.keys[i];
    }
  }

  // A number that does not fit reads as none, never as a shorter one.
  auto numbers = JsonDoc::parse(R"({"a":12,"b":123456})", limited(9, 9, 9, 4, 9));
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->root()["a"].int64(), 12);
  // Six digits do not fit a text bound of 4, and 1234 would look like a real number.
  EXPECT_EQ(numbers->root()["b"].int64(), std::nullopt);
  EXPECT_EQ(numbers->root()["b"].number(), std::nullopt);
  // More kept values than allowed is no document; unkept ones do not count.
  EXPECT_TRUE(JsonDoc::parse("[1,2,3]", limited(9, 9, 9, 99, 4)));
  // The array counts too: three numbers make 4 nodes and four make 5.
  EXPECT_FALSE(JsonDoc::parse("[1,2,3,4]", limited(9, 9, 9, 99, 4)));
  // At depth 2 the third array is kept empty, so only 3 nodes count and the six numbers are free.
  EXPECT_TRUE(JsonDoc::parse("[[[1,2,3,4,5,6]]]", limited(2, 9, 9, 99, 4)));

  // A record's 3 MB text keeps its first megabyte and a little.
  std::string big = R"({"type":"user","message":{"content":")" + std::string(3'000'000, 'x') + R"("}})";
  auto record = JsonDoc::parse(big, JsonDoc::kRecordLimits);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->root()["type"].string(), "user");
  // Each "x" is one byte, so the cut falls exactly on the limit; with longer characters it could
  // fall just short of it.
  EXPECT_EQ(record->root()["message"]["content"].string()->size(), JsonDoc::kRecordLimits.maxStringBytes);
  EXPECT_TRUE(record->root()["message"]["content"].cut());
}

TEST(HookJson, WrittenLinesAreValidJsonWhateverTheText) {
  // FF and FE cannot occur in UTF-8. Each is replaced on its own, so two U+FFFD come back.
  std::string nasty = std::string("quote\" back\\ nl\n tab\t bell\x07 bad") + "\xFF\xFE" + " end";
  std::string line = JsonOut().add("k", nasty).add("n", std::int64_t{-3}).line();
  ASSERT_EQ(line.back(), '\n');
  // The line feed inside the text must be written as an escape, or one record would be split into
  // two lines.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  auto doc = JsonDoc::parse(line);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root()["k"].string(), std::string("quote\" back\\ nl\n tab\t bell\x07 bad\xEF\xBF\xBD\xEF\xBF\xBD end"));
  EXPECT_EQ(doc->root()["n"].int64(), -3);
  EXPECT_EQ(JsonOut().line(), "{}\n");
}

}  // namespace
}  // namespace gp::hook
