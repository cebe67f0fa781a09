/*
 * Tables of input and expected output fix how hook text becomes one-line labels, folder names and
 * file keys, and how task notifications and the agent ledger are read. The text checks hand a
 * string in and compare the string or bool that comes back, with no state between cases. The
 * notification checks run a yes-or-no test and a full parse on the same prompt and require them to
 * agree. The ledger check is the one that depends on order, since each call changes the entries
 * that the next expectation reads.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "companions/hook/HookText.h"
#include "companions/hook/JsonDoc.h"
#include "companions/hook/AgentLedger.h"
#include "companions/hook/TaskNotification.h"

namespace gp::hook {
namespace {

// The limit counts characters, not bytes, and the ellipsis takes one of them: "abcdefg" at 6 keeps
// five letters plus the ellipsis, and four three-byte characters at 3 keep two. Trailing blanks go
// before the length is judged, so "abc" followed by blanks fits in 3 without an ellipsis.
TEST(HookText, SingleLineCleansAndBounds) {
  struct Case {
    std::string in;
    std::size_t max;
    std::string out;
  } cases[] = {
      {"run the wait command", 200, "run the wait command"},
      {"  line one\n\nline two\r\n", 200, "line one line two"},
      {"tab\tand\x01" "control\x7f" "chars", 200, "tab and control chars"},
      {"c1\xC2\x85next\xE2\x80\xA8sep", 200, "c1 next sep"},
      {"bidi \xE2\x80\xAE" "desrever\xE2\x80\xAC here", 200, "bidi desrever here"},
      {"bad \xFF byte", 200, "bad \xEF\xBF\xBD byte"},
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcde\xE2\x80\xA6"},
      {"abcd   efg", 6, "abcd\xE2\x80\xA6"},  // no blank before the ellipsis
      {"\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE9\xA2\x98", 3, "\xE4\xB8\xAD\xE6\x96\x87\xE2\x80\xA6"},
      {"abc   \n\t ", 3, "abc"},
      {" \n\t ", 10, ""},
      {"x", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(singleLine(c.in, c.max), c.out);
  }
}

TEST(HookText, TaskTitleIsBoundedToOneLine) {
  // The prompt is 519 characters long, so the title has to be cut. Its line break turns into one
  // space, which lets the second line follow the first.
  std::string prompt = "fix the build\nthen " + std::string(500, 'x');
  std::string title = taskTitle(prompt);
  EXPECT_EQ(title.find('\n'), std::string::npos);
  EXPECT_TRUE(title.starts_with("fix the build then xxx"));
  EXPECT_EQ(title.size(), kTitleMax - 1 + 3);  // ASCII plus a three-byte ellipsis
  EXPECT_EQ(taskTitle("   "), "");
}

// A description wins over the command unless it is blank, a pattern wins over a path, and file
// paths shrink to their last part. Without a usable string the tool's name stands alone, and
// without a tool name the step is empty. In the longest case "Bash: ", 113 letters and the
// ellipsis make 120 characters.
TEST(HookText, StepNamesTheToolAndItsMostTellingInput) {
  struct Case {
    std::string tool;
    std::string input;
    std::string step;
  } cases[] = {
      {"Bash", R"({"command":"sleep 4; echo ok","description":"Wait four seconds"})", "Bash: Wait four seconds"},
      {"Bash", R"({"command":"make -j8\nmake test"})", "Bash: make -j8 make test"},
      {"Bash", R"({"command":"ls","description":"   "})", "Bash: ls"},
      {"Read", R"({"file_path":"/home/dev/proj/src/main.cpp"})", "Read: main.cpp"},
      {"NotebookEdit", R"({"notebook_path":"/a/b/nb.ipynb"})", "NotebookEdit: nb.ipynb"},
      {"Glob", R"({"pattern":"**/*.h","path":"/x"})", "Glob: **/*.h"},
      {"LS", R"({"path":"/home/dev/proj/"})", "LS: proj"},
      {"Grep", R"({"pattern":"TODO"})", "Grep: TODO"},
      {"WebFetch", R"({"url":"https://example.org/a"})", "WebFetch: https://example.org/a"},
      {"Task", R"({"description":"Explore the code","prompt":"long"})", "Task: Explore the code"},
      {"TodoWrite", R"({"todos":[]})", "TodoWrite"},
      {"Read", R"({"file_path":42})", "Read"},
      {"Bash", R"("not an object")", "Bash"},
      {"", R"({"command":"ls"})", ""},
      {"Bash", R"({"command":")" + std::string(300, 'y') + R"("})", "Bash: " + std::string(113, 'y') + "\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool + " " + c.input.substr(0, 60));
    auto doc = JsonDoc::parse(c.input);
    // The next line dereferences the document, so a failed parse has to end the test here. A bare
    // JSON string still parses, which is how a root that is no object reaches stepText.
    ASSERT_TRUE(doc);
    EXPECT_EQ(stepText(c.tool, doc->root()), c.step);
  }
  EXPECT_EQ(stepText("Bash", JsonValue()), "Bash");
}

TEST(HookText, ProjectNameIsTheFolderName) {
  struct Case {
    std::string cwd, name;
  } cases[] = {{"/home/dev/proj", "proj"}, {"/home/dev/proj/", "proj"}, {"/", "/"}, {"", ""},
               {"/home/dev/my\nproj", "my proj"}};
  for (const auto& c : cases) EXPECT_EQ(projectName(c.cwd), c.name) << c.cwd;
}

// The length limit is inclusive: 64 characters pass and 65 fail. Dots are fine inside a name but
// not at its start, which also rules out "..".
TEST(HookText, OnlyPlainNamesBecomePartsOfFileNames) {
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {{"pts3", true},       {"ttyS0", true},         {"a1b2-c3_d.e", true}, {"toolu_01ABC", true},
               {"", false},          {".hidden", false},      {"..", false},        {"../x", false},
               {"a/b", false},       {"sp ace", false},       {"nl\n", false},      {std::string(65, 'a'), false},
               {std::string(64, 'a'), true}};
  for (const auto& c : cases) EXPECT_EQ(isSafeFileKey(c.name), c.safe) << c.name;
}

TEST(HookText, TaskNotificationsAreToldApartAndRead) {
  // The head leaves its outer tag open, so each case can append its own result and usage, or stop
  // early.
  const std::string head = "<task-notification>\n<task-id>a7a1c23a42c222ff6</task-id>\n<status>completed</status>\n";
  struct Case {
    std::string name;
    std::string prompt;
    bool isNotification;
    std::string agentId;
    // No value means that no believable count was found, which stays distinct from a count of
    // zero.
    std::optional<std::int64_t> tokens;
  } cases[] = {
      {"as captured",
       head + "<result>3 files.</result>\n<usage><subagent_tokens>3790</subagent_tokens><tool_uses>0</tool_uses>"
              "</usage>\n</task-notification>",
       true, "a7a1c23a42c222ff6", 3790},
      {"after blank lines", "\n  " + head + "</task-notification>", true, "a7a1c23a42c222ff6", std::nullopt},
      {"the agent's result names other tags",
       head + "<result><task-id>x</task-id><subagent_tokens>1</subagent_tokens></result>\n"
              "<usage><subagent_tokens>12</subagent_tokens></usage></task-notification>",
       true, "a7a1c23a42c222ff6", 12},
      {"an id that is a path", "<task-notification><task-id>../x</task-id>", true, "", std::nullopt},
      {"tokens that are no count", head + "<usage><subagent_tokens>-5</subagent_tokens></usage>", true,
       "a7a1c23a42c222ff6", std::nullopt},
      {"tokens past any real count", head + "<usage><subagent_tokens>99999999999999</subagent_tokens></usage>", true,
       "a7a1c23a42c222ff6", std::nullopt},
      {"an unclosed id", "<task-notification><task-id>a7", true, "", std::nullopt},
      {"the user quoting one", "look at this: <task-notification>", false, "", std::nullopt},
      {"a plain prompt", "launch an agent", false, "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isTaskNotification(c.prompt), c.isNotification);
    auto n = parseTaskNotification(c.prompt);
    // A notification with a bad or unclosed id still parses and only its agentId stays empty, so
    // both functions must give the same answer. A mismatch stops the test before n is
    // dereferenced.
    ASSERT_EQ(n.has_value(), c.isNotification);
    if (!n) continue;
    EXPECT_EQ(n->agentId, c.agentId);
    EXPECT_EQ(n->tokens, c.tokens);
  }
}

TEST(HookText, TheAgentLedgerKeepsTheNewestCountsOfSaneLines) {
  // Only lines with a plain name and a whole number survive. The second a1 line replaces the first
  // and moves to the end, so a3 now comes before it.
  AgentLedger ledger = AgentLedger::parse("a1 100\nbad line\n../x 5\na2 12x\na3 7\na1 250\n");
  EXPECT_EQ(ledger.serialize(), "a3 7\na1 250\n");
  EXPECT_EQ(ledger.counted("a1"), 250u);
  EXPECT_EQ(ledger.counted("a2"), 0u);
  // With a3 and a1 already there, this makes kMaxEntries + 5 names, so the five oldest fall out:
  // a3, a1, b0, b1 and b2. The checks use b2 and b3 because b0's count is 0, the same answer an
  // unknown name gets.
  for (std::size_t i = 0; i < AgentLedger::kMaxEntries + 3; ++i) ledger.set("b" + std::to_string(i), i);
  EXPECT_EQ(ledger.counted("a1"), 0u);  // the oldest went
  EXPECT_EQ(ledger.counted("b3"), 3u);
  EXPECT_EQ(ledger.counted("b2"), 0u);

  // An agent that stopped and is not counted yet keeps its count and is listed.
  ledger = AgentLedger::parse("a1 100 pending\na2 5 other\na3 7\n");
  EXPECT_EQ(ledger.pending(16), std::vector<std::string>{"a1"});
  ledger.markPending("a3");
  EXPECT_EQ(ledger.counted("a3"), 7u);
  // Both a1 and a3 are pending by now, and a limit of 1 returns the one that stands earlier in the
  // ledger.
  EXPECT_EQ(ledger.pending(1), std::vector<std::string>{"a1"});
  // Setting a count clears the pending mark and moves the entry to the end. The a2 line is absent
  // below because its third word was not "pending".
  ledger.set("a1", 300);
  EXPECT_EQ(ledger.serialize(), "a3 7 pending\na1 300\n");
}

}  // namespace
}  // namespace gp::hook
