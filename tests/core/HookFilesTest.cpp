/*
 * Checks how a session's state is read from small files in one folder, each named by a prefix and
 * the session's terminal name. HookFiles turns them into a status, texts, counts and a list of
 * agents, and goes through TranscriptReader where a file only points to a transcript. Both share
 * the fixture's folder, so a test writes a file, asks, rewrites it and asks again. Missing or
 * malformed input gives a neutral value, such as idle, empty text or 0, and not an error. The last
 * test covers the number and time parsing on its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/core/discovery/FileValues.h"
#include "app/core/discovery/HookFiles.h"
#include "app/core/discovery/TranscriptReader.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

// The folder comes first because both readers take its path, and transcripts comes before hooks,
// which is built with it.
class HookFilesTest : public ::testing::Test {
 protected:
  test::TestDir dir;
  TranscriptReader transcripts{dir.path()};
  HookFiles hooks{dir.path(), transcripts};
};

TEST_F(HookFilesTest, StatusWords) {
  struct Case {
    const char* content;  // nullptr: no file
    // White space around the word is dropped, then the match is exact, case included; whatever is
    // not a known word counts as idle.
    const char* expected;
  } cases[] = {
      {" \tworking\n", "working"}, {"needs", "needs"},   {"paused\r\n", "paused"},
      {"done", "done"},            {"Working", "idle"},  {"working!", "idle"},
      {"", "idle"},                {nullptr, "idle"},    {"\xff\xfe", "idle"},
      // The overlays are the app's own: a file cannot set them.
      {"seen", "idle"},            {"checking", "idle"},
  };
  // The file is removed before each case, or the one with no file would read what the case before
  // it wrote.
  for (const Case& c : cases) {
    (void)files::remove(dir.file("state-pts1"));
    if (c.content) dir.write("state-pts1", c.content);
    EXPECT_EQ(hooks.sessionStatus("pts1"), test::status(c.expected)) << (c.content ? c.content : "(missing)");
  }
  EXPECT_EQ(hooks.stateMTime("pts9"), 0);
}

TEST_F(HookFilesTest, EmptyTerminalNameReadsNothing) {
  // Files named by the bare prefix must never stand in for a session's own.
  dir.write("state-", "needs");
  // Each stray file holds something its reader would report, so a lookup by the bare prefix would
  // show up as a value other than empty or 0.
  dir.write("title-", "stray");
  dir.write("step-", "stray");
  dir.write("bg-", "a\nb\n");
  dir.write("agents-", "{\"id\":\"x\"}\n");
  dir.write("ctx-", "42");
  dir.write("clear-boundary-", "5");
  // The inner write returns the path of the transcript it made, and that path becomes the content
  // of the "tp-" file.
  dir.write("tp-", dir.write("t.jsonl", R"({"type":"assistant","message":{"usage":{"input_tokens":7}}})"));
  EXPECT_EQ(hooks.sessionStatus(""), SessionStatus::idle);
  EXPECT_EQ(hooks.sessionTitle(""), "");
  EXPECT_EQ(hooks.sessionStep(""), "");
  EXPECT_EQ(hooks.backgroundAgentCount("", 0), 0);
  EXPECT_TRUE(hooks.backgroundAgents("", 200000).empty());
  EXPECT_EQ(hooks.stateMTime(""), 0);
  EXPECT_EQ(hooks.contextTokens(""), 0);
  EXPECT_EQ(hooks.clearBoundary(""), 0);
  EXPECT_EQ(transcripts.liveInfo(""), std::nullopt);
  // An empty terminal name gives no path at all, not the bare prefix.
  EXPECT_EQ(hooks.path("state-", ""), "");
}

TEST_F(HookFilesTest, TitleAndStepAreTrimmedText) {
  dir.write("title-pts1", " \n\t ");
  EXPECT_EQ(hooks.sessionTitle("pts1"), "");
  // Only the outer white space goes; a line break inside the title stays.
  dir.write("title-pts1", "  first\nsecond \n");
  EXPECT_EQ(hooks.sessionTitle("pts1"), "first\nsecond");
  dir.write("step-pts1", "Running tests\n");
  EXPECT_EQ(hooks.sessionStep("pts1"), "Running tests");
  EXPECT_EQ(hooks.sessionStep("pts2"), "");
}

TEST_F(HookFilesTest, NonRegularFilesAreNotRead) {
  ASSERT_TRUE(files::makeDirs(dir.file("title-pts1")).ok());
  EXPECT_EQ(hooks.sessionTitle("pts1"), "");
  // Opening a FIFO to read normally blocks until something opens it to write, so the file's type
  // has to be known before any open.
  ASSERT_EQ(::mkfifo(dir.file("state-pts1").c_str(), 0600), 0);
  EXPECT_EQ(hooks.sessionStatus("pts1"), SessionStatus::idle);  // returns at once: a FIFO is never opened
}

TEST_F(HookFilesTest, BackgroundAgentCount) {
  dir.write("bg-pts1", "task one\n\n   \ntask two\n");
  // A count above 0 passed by the caller wins over the file, which has two lines with text. With 0
  // the lines are counted, without the blank ones.
  EXPECT_EQ(hooks.backgroundAgentCount("pts1", 3), 3);
  EXPECT_EQ(hooks.backgroundAgentCount("pts1", 0), 2);
  // U+2028 ends a line as a newline does, so a, b and c make 3; the ideographic space adds no line
  // of its own.
  dir.write("bg-pts1", "a\r\nb\u2028c\x0b\u3000\n");
  EXPECT_EQ(hooks.backgroundAgentCount("pts1", 0), 3);
  EXPECT_EQ(hooks.backgroundAgentCount("pts2", 0), 0);
}

TEST_F(HookFilesTest, AgentRosterLines) {
  // Of nine lines five survive, in file order: those that are a JSON object with an id that is not
  // empty. The last line is cut off in the middle, as by an unfinished write, and costs only
  // itself.
  dir.write("agents-pts1",
            "{\"id\":\"\",\"type\":\"x\"}\n"
            "{\"type\":\"no id\"}\n"
            "[1,2]\n"
            "{\"id\":\"only\"}\n"
            "{\"id\":\"full\",\"type\":\"explore\",\"desc\":\"look around\",\"start\":100.5,"
            "\"end\":200,\"tokens\":12.7,\"model\":\"claude-haiku-4-5\",\"extra\":true}\n"
            "{\"id\":\"odd\",\"start\":\"100\",\"end\":-1,\"tokens\":-5}\n"
            "{\"id\":\"big\",\"tokens\":1e300,\"start\":true}\n"
            "{\"id\":\"../../escape\"}\n"
            "{\"id\":\"cut\",\"type\":\"expl");
  // A step file is named by terminal and agent id. Its text is shown only while the agent runs:
  // "full" has an end time, so its step stays empty.
  dir.write("agent-step-pts1-only", " reading files \n");
  dir.write("agent-step-pts1-full", "never shown");
  auto agents = hooks.backgroundAgents("pts1", 200000);
  ASSERT_EQ(agents.size(), 5u);
  EXPECT_EQ(agents[0], (AgentInfo{"only", "", "", 0, 0, 0, "reading files", "", 0, 200000}));
  // The count 12.7 is cut to 12, and the last number is the context size passed by the caller.
  EXPECT_EQ(agents[1], (AgentInfo{"full", "explore", "look around", 100.5, 200, 12, "",
                                  "claude-haiku-4-5", 0, 200000}));
  EXPECT_EQ(agents[2].start, 0);  // a time written as text
  // An end of -1 does not count as ended.
  EXPECT_TRUE(agents[2].running());
  EXPECT_EQ(agents[2].tokens, 0);  // a negative count
  EXPECT_EQ(agents[3].tokens, 0);  // beyond 64 bits
  EXPECT_EQ(agents[3].start, 0);   // not a number
  EXPECT_EQ(agents[4].id, "../../escape");
  EXPECT_EQ(agents[4].step, "");
  EXPECT_TRUE(hooks.backgroundAgents("pts2", 1).empty());
}

TEST_F(HookFilesTest, AgentContextFromSubagentTranscript) {
  // The subagent's transcript is found from the parent's path: proj/s1.jsonl leads to
  // proj/s1/subagents/agent-a1.jsonl.
  std::string parent = dir.write("proj/s1.jsonl", "");
  dir.write("proj/s1/subagents/agent-a1.jsonl",
            R"({"type":"assistant","isSidechain":true,"message":{"usage":{"input_tokens":10,"cache_read_input_tokens":5}}})"
            "\n");
  dir.write("agents-pts1", "{\"id\":\"a1\"}\n{\"id\":\"a2\"}\n");
  auto agents = hooks.backgroundAgents("pts1", 1000);
  ASSERT_EQ(agents.size(), 2u);
  EXPECT_EQ(agents[0].ctxTokens, 0);  // no "tp-" file: no parent transcript
  dir.write("tp-pts1", parent + "\n");
  agents = hooks.backgroundAgents("pts1", 1000);
  // Fresh and cached input add up, 10 + 5 = 15; out of 1000 that is 1.5 percent, given as 2. Agent
  // a2 has no transcript and stays at 0.
  EXPECT_EQ(agents[0].ctxTokens, 15);
  EXPECT_EQ(agents[0].ctxPct(), 2);
  EXPECT_EQ(agents[1].ctxTokens, 0);
}

TEST(FileValues, IntegersAndEpochs) {
  test::TestDir dir;
  // One sign and digits are allowed, with white space only around them. Anything else gives 0, and
  // so does a number one past the largest 64-bit value, which is not clamped. A result of 0 can
  // therefore also mean unreadable.
  struct IntCase {
    const char* text;
    std::int64_t expected;
  } ints[] = {{" 42\n", 42},        {"42a", 0},     {"+7", 7},  {"-7", -7},
              {"1,000", 0},         {"1 000", 0},   {"0x10", 0}, {"4.0", 0},
              {"", 0},              {"-", 0},       {"+-1", 0},  {"9223372036854775807", INT64_MAX},
              {"9223372036854775808", 0}};
  for (const IntCase& c : ints) {
    EXPECT_EQ(filevalues::fileInt(dir.write("ctx", c.text)), c.expected) << c.text;
  }
  // Times also take a fraction and an exponent, but the result must be finite: 1e999 is too large
  // for a double and gives 0, as do the words inf and nan and hexadecimal.
  struct EpochCase {
    const char* text;
    double expected;
  } epochs[] = {{"1734000000.25\n", 1734000000.25}, {"word", 0}, {"+5", 5},   {"-2.5", -2.5},
                {"1e3", 1000},  {".5", 0.5},   {"5.", 5},     {"1e", 0},     {"inf", 0},
                {"nan", 0},     {"1e999", 0},  {"+-1", 0},  {"0x1p3", 0},  {"12 3", 0}};
  for (const EpochCase& c : epochs) {
    EXPECT_EQ(filevalues::fileEpoch(dir.write("cb", c.text)), c.expected) << c.text;
  }
  EXPECT_EQ(filevalues::fileInt(dir.file("missing")), 0);
  EXPECT_EQ(filevalues::fileEpoch(dir.file("missing")), 0);
  EXPECT_EQ(filevalues::fileMTime(dir.file("missing")), 0);
  dir.write("m", "x");
  // The half second shows that the fraction of a file's time is kept.
  dir.touch("m", 1700000000.5);
  EXPECT_DOUBLE_EQ(filevalues::fileMTime(dir.file("m")), 1700000000.5);
}

}  // namespace
}  // namespace gp
