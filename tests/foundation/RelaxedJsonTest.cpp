// Settings files as people write them: comments and trailing commas blanked
// into strict JSON, strings untouched, lines kept, anything else left as it
// was; and such a document read back in its own member order.
#include "platform/foundation/RelaxedJson.h"

#include <gtest/gtest.h>

#include "platform/foundation/Json.h"

namespace gp::json {
namespace {

TEST(RelaxedJsonTest, CommentsAndTrailingCommasBecomeBlanks) {
  struct Case {
    const char* what;
    std::string in, out;
    bool relaxed;
  };
  const Case cases[] = {
      {"strict already", R"({"a": [1, 2]})", R"({"a": [1, 2]})", false},
      {"a line comment", "{\"a\": 1 // one\n}", "{\"a\": 1       \n}", true},
      {"a block comment over lines", "{/* x\ny */\"a\": 1}", "{    \n    \"a\": 1}", true},
      {"trailing commas", "{\"a\": [1,],}", "{\"a\": [1 ] }", true},
      {"a comma before a comment before the brace", "{\"a\": 1, // x\n}", "{\"a\": 1      \n}", true},
      {"comment marks and commas inside strings", R"({"u": "http://x/*y*/,]"})", R"({"u": "http://x/*y*/,]"})",
       false},
      {"an escaped quote in a string", R"({"q": "a\"//b"})", R"({"q": "a\"//b"})", false},
      {"an unterminated block comment stays", "{\"a\": 1 /* x", "{\"a\": 1 /* x", false},
      {"a lone slash stays", "{\"a\": 1 / 2}", "{\"a\": 1 / 2}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StrictText strict = strictFromRelaxed(c.in);
    EXPECT_EQ(strict.text, c.out);
    EXPECT_EQ(strict.relaxed, c.relaxed);
  }
}

TEST(RelaxedJsonTest, ADocumentKeepsItsMemberOrderThroughAReadAndAWrite) {
  const auto doc = parseInOrder(strictFromRelaxed("{\"z\": 1, // last first\n\"a\": {\"y\": \"/p\", \"b\": 2,},}").text);
  ASSERT_TRUE(doc) << doc.error().message;
  WriteOptions options;
  options.pretty = false;
  options.escapeSlash = false;
  EXPECT_EQ(writeInOrder(*doc, options), R"({"z":1,"a":{"y":"/p","b":2}})");
}

}  // namespace
}  // namespace gp::json
