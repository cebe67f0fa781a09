#include <gtest/gtest.h>

#include <string>

#include "companions/hook/JsonDoc.h"
#include "companions/hook/JsonOut.h"

namespace gp::hook {
namespace {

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
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonDoc::parse(c.text).has_value(), c.valid);
  }
}

TEST(HookJson, NestingBeyondTheLimitIsRefused) {
  std::string deep(200, '[');
  deep += std::string(200, ']');
  EXPECT_FALSE(JsonDoc::parse(deep));
  EXPECT_TRUE(JsonDoc::parse(deep, 256));
  EXPECT_TRUE(JsonDoc::parse(std::string(100, '[') + std::string(100, ']')));
}

TEST(HookJson, NumbersReadAsIntegersOnlyWhenWholeAndInRange) {
  struct Case {
    std::string text;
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
  EXPECT_FALSE(root["missing"]["deeper"]["still"].present());
  EXPECT_FALSE(root["s"]["x"].present());
  EXPECT_EQ(root["s"].int64(), std::nullopt);
  EXPECT_EQ(root["f"].boolean(), false);
  EXPECT_EQ(root["s"].boolean(), std::nullopt);
  auto values = root.children();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[1].string(), "second");
}

TEST(HookJson, WrittenLinesAreValidJsonWhateverTheText) {
  std::string nasty = std::string("quote\" back\\ nl\n tab\t bell\x07 bad") + "\xFF\xFE" + " end";
  std::string line = JsonOut().add("k", nasty).add("n", std::int64_t{-3}).line();
  ASSERT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  auto doc = JsonDoc::parse(line);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root()["k"].string(), std::string("quote\" back\\ nl\n tab\t bell\x07 bad\xEF\xBF\xBD\xEF\xBF\xBD end"));
  EXPECT_EQ(doc->root()["n"].int64(), -3);
  EXPECT_EQ(JsonOut().line(), "{}\n");
}

}  // namespace
}  // namespace gp::hook
