/*
 * Checks the token totals, model keys and context limits taken from the projects table of a JSON
 * file. One ProjectStats object loads the file and serves both tables from it, while the static
 * lookups work on maps passed to them. The tests write the file, load the tables, and look up
 * folders, including some below a listed one.
 */
#include <gtest/gtest.h>

#include "app/core/discovery/ProjectStats.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

TEST(ProjectStats, TokensAndModelKeys) {
  test::TestDir dir;
  ProjectStats stats(dir.file(".claude.json"));
  dir.write(".claude.json", R"({
    "numStartups": 3,
    "projects": {
      "/w/app": {"lastTotalInputTokens": 100, "lastTotalOutputTokens": 20,
                 "lastTotalCacheCreationInputTokens": 3, "lastTotalCacheReadInputTokens": 4,
                 "lastModelUsage": {"claude-haiku-4-5": {}, "claude-sonnet-4-5": {},
                                    "claude-opus-4-1[1m]": {}}},
      "/w/zero": {"lastTotalInputTokens": 0, "lastModelUsage": {"claude-haiku-4-5": {}}},
      "/w/odd": {"lastTotalInputTokens": "100", "lastTotalOutputTokens": 5.5,
                 "lastTotalCacheReadInputTokens": -50, "lastTotalCacheCreationInputTokens": 9,
                 "lastModelUsage": {"claude-sonnet-4": {}, "claude-opus-4": {}}},
      "/w/huge": {"lastTotalInputTokens": 9223372036854775807, "lastTotalOutputTokens": 9},
      "/w/mythos": {"lastModelUsage": {"claude-mythos-5": {}}},
      "/w/notobj": 7
    }
  })");
  auto tokens = stats.loadTokensByCwd();
  // /w/app adds up to 100 + 20 + 3 + 4 = 127. In /w/odd the text, the 5.5 and the -50 are skipped,
  // which leaves 9. /w/huge would overflow and stops at INT64_MAX. A total of 0 gives no entry.
  EXPECT_EQ(tokens, (ProjectStats::TokenMap{{"/w/app", 127}, {"/w/odd", 9}, {"/w/huge", INT64_MAX}}));
  auto models = stats.loadModelKeyByCwd();
  // The [1m] key of /w/app is chosen over its plain ones, and haiku alone gives /w/zero no key.
  EXPECT_EQ(models, (ProjectStats::ModelMap{{"/w/app", "claude-opus-4-1[1m]"},
                                            {"/w/odd", "claude-sonnet-4"},
                                            {"/w/mythos", "claude-mythos-5"}}));
  EXPECT_EQ(stats.parses(), 1u);  // both tables came from one parse
  auto limits = ProjectStats::ctxLimits(models);
  EXPECT_EQ(limits, (ProjectStats::LimitMap{{"/w/app", 1000000}, {"/w/odd", 200000}, {"/w/mythos", 1000000}}));
}

TEST(ProjectStats, MissingOrMalformedFileGivesEmptyTables) {
  test::TestDir dir;
  ProjectStats stats(dir.file(".claude.json"));
  EXPECT_TRUE(stats.loadTokensByCwd().empty());
  for (const char* content : {"", "[]", "{\"projects\": []}", "{\"projects\": {\"/a\": {\"lastTotalInputTokens\": 5", "not json"}) {
    // The same object is used throughout, so tables from earlier contents must not survive a
    // rewrite or a removal.
    dir.write(".claude.json", content);
    EXPECT_TRUE(stats.loadModelKeyByCwd().empty()) << content;
  }
  dir.write(".claude.json", R"({"projects": {"/a": {"lastTotalInputTokens": 5}}})");
  EXPECT_EQ(stats.loadTokensByCwd().at("/a"), 5);
  ASSERT_TRUE(files::remove(dir.file(".claude.json")).ok());
  EXPECT_TRUE(stats.loadTokensByCwd().empty());
}

TEST(ProjectStats, LimitsAndKeysWalkUpTheFolders) {
  ProjectStats::LimitMap limits{{"/w/app", 200000}, {"/w/big", 1000000}};
  struct Case {
    const char* cwd;
    std::int64_t expected;
  } cases[] = {{"/w/app", 200000},        {"/w/app/src/deep", 200000}, {"/w/big/x", 1000000},
               {"/elsewhere", 1000000},  {"/w", 1000000}};
  // A folder takes the limit of a listed parent: /w/app/src/deep climbs to /w/app. With no match
  // the largest limit in the map is used, so /elsewhere gets 1000000, or 0 if the map is empty. /w
  // does not inherit from the folders below it.
  for (const Case& c : cases) EXPECT_EQ(ProjectStats::ctxLimit(c.cwd, limits), c.expected) << c.cwd;
  EXPECT_EQ(ProjectStats::ctxLimit("/elsewhere", {{"/w/app", 200000}}), 200000);
  EXPECT_EQ(ProjectStats::ctxLimit("/elsewhere", {}), 0);
  ProjectStats::ModelMap keys{{"/w/app", "claude-opus-4"}, {"/", "never"}};
  EXPECT_EQ(ProjectStats::modelKey("/w/app/sub", keys), "claude-opus-4");
  // The climb does not use the entry for the root, so /other finds no key.
  EXPECT_EQ(ProjectStats::modelKey("/other", keys), "");
}

}  // namespace
}  // namespace gp
