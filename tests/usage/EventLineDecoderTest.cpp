// The line rules of the events log: which lines become events, and what the
// events hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/usage/EventLineDecoder.h"
#include "app/usage/StringPool.h"
#include "app/usage/UsageEventList.h"

namespace gp {
namespace {

struct LineCase {
  const char* name;
  std::string line;
  bool decodes;
};

const std::string kBase = R"("ts":1700000000,"date":"2023-11-14","event":"run","project":"web")";

std::vector<LineCase> lineCases() {
  return {
      {"minimal", "{" + kBase + "}", true},
      {"every key", R"({"ts":5,"date":"d","event":"done","project":"p","title":"t","tty":"ttys001","tok_in":1,"tok_out":2,"tok_cache_w":3,"tok_cache_r":4,"api_calls":5,"model":"m"})", true},
      {"extra keys ignored", "{" + kBase + R"(,"extra":{"deep":[1,2,{"x":null}]},"flag":true})", true},
      {"optional null is absent", "{" + kBase + R"(,"tty":null,"tok_in":null,"model":null})", true},
      {"whole number written as a fraction", R"({"ts":1.0e3,"date":"d","event":"run","project":"p","tok_in":12.0})", true},
      {"carriage return before the line feed", "{" + kBase + "}\r", true},
      {"escaped key", R"({"t\u0073":7,"date":"d","event":"run","project":"p"})", true},
      {"other event word still decodes", R"({"ts":1,"date":"d","event":"Run","project":"p"})", true},
      {"fractional ts", R"({"ts":1.5,"date":"d","event":"run","project":"p"})", false},
      {"ts beyond 64 bits", R"({"ts":9223372036854775808,"date":"d","event":"run","project":"p"})", false},
      {"ts as text", R"({"ts":"1","date":"d","event":"run","project":"p"})", false},
      {"required ts null", R"({"ts":null,"date":"d","event":"run","project":"p"})", false},
      {"missing project", R"({"ts":1,"date":"d","event":"run"})", false},
      {"missing date", R"({"ts":1,"event":"run","project":"p"})", false},
      {"tok_in as text", "{" + kBase + R"(,"tok_in":"12"})", false},
      {"tok_out fractional", "{" + kBase + R"(,"tok_out":0.5})", false},
      {"title as number", "{" + kBase + R"(,"title":3})", false},
      {"tty as bool", "{" + kBase + R"(,"tty":true})", false},
      {"model as object", "{" + kBase + R"(,"model":{}})", false},
      {"not JSON", "hello world", false},
      {"array", "[1,2,3]", false},
      {"number", "42", false},
      {"unclosed object", "{" + kBase, false},
      {"trailing garbage", "{" + kBase + "} x", false},
      {"two objects", "{" + kBase + "}{" + kBase + "}", false},
      {"broken literal in an ignored key", "{" + kBase + R"(,"x":tru})", false},
      {"blank", "   ", false},
  };
}

TEST(EventLineDecoder, LineRules) {
  EventLineDecoder decoder;
  StringPool pool;
  for (const LineCase& c : lineCases()) {
    EXPECT_EQ(decoder.decodeLine(c.line, pool).has_value(), c.decodes) << c.name << ": " << c.line;
  }
}

TEST(EventLineDecoder, FieldsAndKinds) {
  EventLineDecoder decoder;
  StringPool pool;
  auto e = decoder.decodeLine(
      R"({"ts":-5,"date":"2026-03-01","event":"done","project":"web","title":"Fix login","tty":"ttys003","tok_in":10,"tok_out":20,"tok_cache_w":30,"tok_cache_r":40,"api_calls":2,"model":"claude-opus-4-6"})",
      pool);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ts(), -5);
  EXPECT_EQ(e->date(), "2026-03-01");
  EXPECT_EQ(e->event(), "done");
  EXPECT_TRUE(e->isDone());
  EXPECT_EQ(e->project(), "web");
  EXPECT_EQ(e->title(), "Fix login");
  EXPECT_EQ(e->tty(), "ttys003");
  EXPECT_EQ(e->tok_in(), 10);
  EXPECT_EQ(e->tok_out(), 20);
  EXPECT_EQ(e->tok_cache_w(), 30);
  EXPECT_EQ(e->tok_cache_r(), 40);
  EXPECT_EQ(e->api_calls(), 2);
  EXPECT_EQ(e->model(), "claude-opus-4-6");

  auto bare = decoder.decodeLine(R"({"ts":1,"date":"d","event":"paused","project":"p","tty":null,"title":""})", pool);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->kind(), UsageKind::other);
  EXPECT_FALSE(bare->tty().has_value());
  EXPECT_EQ(bare->title(), "");  // empty, not absent
  EXPECT_FALSE(bare->tok_in().has_value());
  EXPECT_EQ(bare->countOr0(UsageEvent::kTokIn), 0);
  EXPECT_FALSE(bare->model().has_value());
}

// Counts beyond 32 bits or below zero are kept exactly, on the hook's compact
// lines, on lines in another form and on events built from fields, next to
// ordinary counts and through a count that a later null takes away again.
TEST(EventLineDecoder, KeepsEveryCountExactly) {
  struct Case {
    const char* name;
    std::int64_t in, out, cacheW;
  } cases[] = {
      {"small", 10, 20, 0},
      {"edge of 32 bits", 4294967295, 0, 1},
      {"past 32 bits", 4294967296, 7, 3},
      {"negative", -1, 5, 2},
      {"extremes", INT64_MAX, INT64_MIN, 9},
  };
  EventLineDecoder decoder;
  StringPool pool;
  UsageEventList built;
  for (const Case& c : cases) {
    const std::string counts = "\"tok_in\":" + std::to_string(c.in) + ",\"tok_out\":" + std::to_string(c.out) +
                               ",\"tok_cache_w\":" + std::to_string(c.cacheW);
    const std::string compact = R"({"ts":1,"date":"d","event":"done","project":"p",)" + counts + R"(,"api_calls":null})";
    const std::string other = R"({ "project": "p", "event": "done", "ts": 1, "date": "d", )" + counts +
                              R"(, "api_calls": 3, "api_calls": null })";
    UsageEventFields fields;
    fields.ts = 1;
    fields.date = "d";
    fields.event = "done";
    fields.project = "p";
    fields.tok_in = c.in;
    fields.tok_out = c.out;
    fields.tok_cache_w = c.cacheW;
    built.append(fields);
    auto a = decoder.decodeLine(compact, pool);
    auto b = decoder.decodeLine(other, pool);
    ASSERT_TRUE(a && b) << c.name;
    const UsageEvents events = built.snapshot();
    for (const UsageEvent& e : {*a, *b, events[events.size() - 1]}) {
      EXPECT_EQ(e.tok_in(), c.in) << c.name;
      EXPECT_EQ(e.tok_out(), c.out) << c.name;
      EXPECT_EQ(e.tok_cache_w(), c.cacheW) << c.name;
      EXPECT_EQ(e.countOr0(UsageEvent::kTokCacheW), c.cacheW) << c.name;
      EXPECT_FALSE(e.tok_cache_r().has_value()) << c.name;
      EXPECT_FALSE(e.api_calls().has_value()) << c.name;
      EXPECT_EQ(e.countOr0(UsageEvent::kApiCalls), 0) << c.name;
    }
  }
}

TEST(EventLineDecoder, RepairsInvalidUtf8) {
  EventLineDecoder decoder;
  StringPool pool;
  const std::string line = "{\"ts\":1,\"date\":\"d\",\"event\":\"run\",\"project\":\"caf\xE9\",\"title\":\"a\xFF\xFE\"}";
  auto e = decoder.decodeLine(line, pool);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->project(), "caf\xEF\xBF\xBD");
  EXPECT_EQ(e->title(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(EventLineDecoder, DecodesLinesOfABufferAndSharesRepeatedTexts) {
  EventLineDecoder decoder;
  UsageEventList list;
  std::string text =
      R"({"ts":1,"date":"2026-01-01","event":"run","project":"web","tty":"ttys001"})" "\n"
      "\n"
      "garbage\n"
      R"({"ts":2,"date":"2026-01-01","event":"done","project":"web","tty":"ttys001","model":"m"})" "\n"
      R"({"ts":3,"date":"2026-01-01","event":"run","project":"api","tty":"ttys001"})";
  const std::size_t len = text.size();
  text.append(simdjson::SIMDJSON_PADDING, ' ');
  const auto counts = decoder.decodeLines(text.data(), len, list);
  EXPECT_EQ(counts.lines, 4u);  // the empty line is no line
  EXPECT_EQ(counts.events, 3u);
  const UsageEvents events = list.snapshot();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0].projectText().sameAs(events[1].projectText()));
  EXPECT_TRUE(events[0].ttyText().sameAs(events[2].ttyText()));
  EXPECT_FALSE(events[0].projectText().sameAs(events[2].projectText()));
  EXPECT_EQ(events[2].project(), "api");
}

}  // namespace
}  // namespace gp

namespace gp {
namespace {

// A compact line's shared parts are found from its texts as written; a line
// the parser reads (escapes, spaces) interns them the long way. Either way,
// and whether the lookup hits or misses, equal parts give one record of the
// list's pool and the events read back as their lines say; a second list
// (another pool) read by the same decoder gets records of its own.
TEST(EventLineDecoder, CompactAndParsedLinesShareOneRecordPerCombination) {
  const std::vector<std::string> lines = {
      // 0: compact, a miss
      R"({"ts":1,"date":"2026-01-01","event":"done","project":"web","tty":"ttys001","tok_in":5,"api_calls":1,"model":"claude-opus-4-6"})",
      // 1: the same parts written with escapes and a space: parsed, the same record
      R"({"ts":2, "date":"2026-01-01","event":"do\u006ee","project":"w\u0065b","tty":"ttys001","tok_in":6,"api_calls":2,"model":"claude-opus-4-6"})",
      // 2: compact again, a hit
      R"({"ts":3,"date":"2026-01-02","event":"done","project":"web","tty":"ttys001","tok_in":7,"api_calls":3,"model":"claude-opus-4-6","session":"s"})",
      // 3: another terminal: a record of its own
      R"({"ts":4,"date":"2026-01-02","event":"done","project":"web","tty":"ttys002","tok_in":8,"api_calls":4,"model":"claude-opus-4-6"})",
      // 4: no terminal, then 5: an empty one: not the same parts
      R"({"ts":5,"date":"2026-01-02","event":"run","project":"web"})",
      R"({"ts":6,"date":"2026-01-02","event":"run","project":"web","tty":""})",
      // 6: a count past 32 bits spills; 7: the same parts with a small count do not
      R"({"ts":7,"date":"2026-01-02","event":"done","project":"web","tty":"ttys001","tok_in":5000000000,"api_calls":1,"model":"claude-opus-4-6"})",
      R"({"ts":8,"date":"2026-01-02","event":"done","project":"web","tty":"ttys001","tok_in":9,"api_calls":1,"model":"claude-opus-4-6"})",
      // 8: other counts present: another record
      R"({"ts":9,"date":"2026-01-02","event":"done","project":"web","tty":"ttys001","tok_out":9,"model":"claude-opus-4-6"})",
      // 9: a time stamp past 32 bits: its upper half is shared, another record
      R"({"ts":8589934593,"date":"2026-01-02","event":"done","project":"web","tty":"ttys001","tok_in":9,"api_calls":1,"model":"claude-opus-4-6"})",
      // 10: a follow-up run
      R"({"ts":10,"date":"2026-01-02","event":"run","project":"web","tty":"ttys001","follow_up":"x"})",
      R"({"ts":11,"date":"2026-01-02","event":"run","project":"web","tty":"ttys001"})",
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  const std::size_t len = text.size();
  text.append(simdjson::SIMDJSON_PADDING, ' ');

  EventLineDecoder decoder;
  EventLineDecoder general(std::size_t{1} << 20, /*compactShortcut=*/false);
  StringPool expectedPool;
  std::vector<UsageEventFields> expected;
  for (const std::string& l : lines) expected.push_back(general.decodeLine(l, expectedPool)->fields());

  UsageEventList first, second;
  for (UsageEventList* list : {&first, &second, &first}) {
    const std::size_t before = list->size();
    ASSERT_EQ(decoder.decodeLines(text.data(), len, *list).events, lines.size());
    const UsageEvents events = list->snapshot();
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(events[before + i].fields(), expected[i]) << i;
    auto shared = [&](std::size_t i) { return events[before + i].sharedParts(); };
    EXPECT_EQ(shared(0), shared(1));
    EXPECT_EQ(shared(0), shared(2));
    EXPECT_EQ(shared(0), shared(7));
    EXPECT_NE(shared(0), shared(3));
    EXPECT_NE(shared(4), shared(5));
    EXPECT_NE(shared(0), shared(6));
    EXPECT_NE(shared(0), shared(8));
    EXPECT_NE(shared(0), shared(9));
    EXPECT_NE(shared(10), shared(11));
    EXPECT_TRUE(events[before + 10].isFollowUp());
    EXPECT_FALSE(events[before + 11].isFollowUp());
    // Read twice into one list, the second time finds the first's records.
    if (before > 0) {
      for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(events[i].sharedParts(), shared(i)) << i;
    }
  }
  EXPECT_NE(first.snapshot()[0].sharedParts(), second.snapshot()[0].sharedParts());
  EXPECT_EQ(first.pool().recordCount(), second.pool().recordCount());

  // Titles left in the log: the same lines, records of their own kind.
  UsageEventList inLog;
  ASSERT_EQ(decoder.decodeLines(text.data(), len, inLog, 0).events, lines.size());
  EXPECT_TRUE(inLog.snapshot()[2].titleInLog());
  EXPECT_EQ(inLog.snapshot()[0].sharedParts(), inLog.snapshot()[2].sharedParts());
}

}  // namespace
}  // namespace gp
