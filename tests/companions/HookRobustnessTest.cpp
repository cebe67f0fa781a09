// The hook reads what Claude Code sends and what earlier runs left behind;
// damaged input of any shape must neither crash it nor leave a half line in
// the events log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HookTestSupport.h"
#include "companions/hook/HookRunner.h"
#include "companions/hook/JsonDoc.h"
#include "tests/support/ByteMutator.h"

namespace gp::hook {
namespace {

using hooktest::readFile;
using hooktest::TempDir;

const std::vector<std::string> kEvents = {"SessionStart", "UserPromptSubmit", "PreToolUse", "PostToolUse",
                                          "Stop", "Notification", "PermissionRequest"};

// Reads every value of the tree through every accessor, as the hook's code
// might; returns how many values it saw.
std::size_t walk(JsonValue v, int depth = 0) {
  std::size_t seen = 1;
  (void)v.isObject();
  (void)v.isArray();
  (void)v.isString();
  (void)v.isNull();
  (void)v.string();
  (void)v.int64();
  if (auto d = v.number()) {
    EXPECT_TRUE(std::isfinite(*d));
  }
  (void)v.boolean();
  (void)v["session_id"].string();
  (void)v["tool_input"]["subagent_type"].string();
  EXPECT_EQ(v.children().size(), v.size());
  if (depth < 200) {
    for (JsonValue child : v.children()) seen += walk(child, depth + 1);
  }
  return seen;
}

TEST(HookJsonRobustness, DamagedPayloadsParseOrAreRefused) {
  // 7 samples x 400 mutations.
  for (std::size_t e = 0; e < kEvents.size(); ++e) {
    const std::string sample = hooktest::fixturePayload(kEvents[e]);
    ASSERT_TRUE(JsonDoc::parse(sample)) << kEvents[e];
    test::ByteMutator m(1000 + static_cast<std::uint32_t>(e));
    for (int i = 0; i < 400; ++i) {
      const std::string input = m.mutateJson(sample);
      SCOPED_TRACE(kEvents[e] + " #" + std::to_string(i));
      auto doc = JsonDoc::parse(input);
      if (!doc) continue;
      walk(doc->root());
      // What the hook accepts a strict library also reads, except where the
      // hook is lenient on purpose: a number out of range (read as absent),
      // invalid UTF-8 and lone surrogates (repaired when written out).
      const bool ascii = std::all_of(input.begin(), input.end(), [](char c) { return (c & 0x80) == 0; });
      if (ascii && input.find("\\ud") == std::string::npos && input.find("\\uD") == std::string::npos &&
          input.find("e4") == std::string::npos && input.find("E+") == std::string::npos &&
          input.find("e309") == std::string::npos) {
        EXPECT_FALSE(nlohmann::json::parse(input, nullptr, false).is_discarded()) << input.substr(0, 300);
      }
    }
  }
}

TEST(HookJsonRobustness, EdgeDocuments) {
  struct Case {
    std::string text;
    bool parses;
  };
  const std::vector<Case> cases = {
      {"", false},
      {std::string("\0", 1), false},
      {"{\"a\":1e400}", true},
      {"{\"a\":99999999999999999999}", true},
      {"{\"a\":\"\xff\"}", true},      // passed through; the writer repairs it
      {"{\"a\":\"\\ud800\"}", true},  // a lone surrogate reads as U+FFFD
      {"{\"a\":1,\"a\":\"x\"}", true},
      {std::string(127, '[') + std::string(127, ']'), true},
      {std::string(100000, '['), false},
      {std::string(100000, '[') + std::string(100000, ']'), false},
      {"{\"a\":[1,2,]}", false},
      {"[1] [2]", false},
      {"\"unterminated", false},
  };
  for (const Case& c : cases) {
    auto doc = JsonDoc::parse(c.text);
    EXPECT_EQ(doc.has_value(), c.parses) << c.text.substr(0, 40);
    if (doc) walk(doc->root());
  }
  auto lone = JsonDoc::parse("[\"\\ud800x\", \"\\udc00\", \"\\ud83d\\ude00\"]");
  ASSERT_TRUE(lone);
  EXPECT_EQ(lone->root().children()[0].string(), "\xEF\xBF\xBDx");
  EXPECT_EQ(lone->root().children()[1].string(), "\xEF\xBF\xBD");
  EXPECT_EQ(lone->root().children()[2].string(), "\xF0\x9F\x98\x80");
  auto big = JsonDoc::parse("{\"a\":1e400,\"b\":99999999999999999999,\"c\":-9223372036854775809}");
  ASSERT_TRUE(big);
  EXPECT_FALSE(big->root()["a"].number());
  EXPECT_FALSE(big->root()["b"].int64());
  EXPECT_FALSE(big->root()["c"].int64());
}

class CountingSounds : public SoundPlayer {
 public:
  void play(AlertKind) override { ++played; }
  int played = 0;
};

TEST(HookRunnerRobustness, DamagedEventsAndFilesLeaveWholeLines) {
  TempDir home;
  const std::string data = home / ".claude/glimmerpod";
  const std::string transcript = home / "projects/t.jsonl";
  HookFileStore store(data);
  ASSERT_TRUE(store.prepare());
  CountingSounds sounds;
  test::ByteMutator m(77);
  const std::string cleanTranscript = hooktest::fixtureTranscript();
  const std::vector<std::string> statuses = {"session-start", "working", "done", "needs", "bogus", ""};

  // 600 runs: a damaged payload under a status word, now and then over
  // damaged files left in the data directory and a damaged transcript.
  int runs = 0;
  for (int i = 0; i < 600; ++i) {
    const std::string& event = kEvents[m.below(kEvents.size())];
    nlohmann::json p = nlohmann::json::parse(hooktest::fixturePayload(event));
    p["transcript_path"] = transcript;
    const std::string payload = m.chance(15) ? p.dump() : m.mutateJson(p.dump());
    if (m.chance(20)) {
      hooktest::writeFile(transcript, m.mutate(cleanTranscript));
    } else if (m.chance(10)) {
      hooktest::writeFile(transcript, cleanTranscript);
    }
    if (m.chance(15)) {
      static const char* kFiles[] = {"state-pts3", "agents-pts3", "tp-pts3", "bg-pts3", "ctx-pts3",
                                     "sound-done", "sound-volume"};
      const char* name = kFiles[m.below(std::size(kFiles))];
      std::string old = readFile(data + "/" + name);
      hooktest::writeFile(data + "/" + name, m.mutate(old.empty() ? "{\"id\":\"a\",\"done\":false}\n" : old));
    }
    const std::string status = statuses[m.below(statuses.size())];
    const std::string tty = m.chance(85) ? "pts3" : "";
    SCOPED_TRACE("run " + std::to_string(i) + " " + status + " " + payload.substr(0, 200));
    // No wait for a last reply: most of these transcripts never get one.
    HookRunner(HookInput{status, payload, tty, "/home/dev/fallback", 1797252857.25 + i, "2026-12-14", 0}, store,
               sounds)
        .run();
    ++runs;
  }

  // Every line of the log is one whole JSON object, and no run wrote more
  // than one.
  const auto lines = hooktest::lines(readFile(data + "/events.jsonl"));
  EXPECT_LE(lines.size(), static_cast<std::size_t>(runs));
  for (const std::string& line : lines) {
    auto value = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(value.is_discarded()) << line;
    EXPECT_TRUE(value.is_object()) << line;
  }
  // Only the hook's own file names appear in the data directory.
  static const char* kPrefixes[] = {"state-", "title-", "step-", "ctx-", "bg-", "agents-", "agent-step-",
                                    "tp-", "clear-boundary-", "events.jsonl", "sound-", "."};
  for (const std::string& name : hooktest::listDir(data)) {
    bool known = false;
    for (const char* prefix : kPrefixes) known = known || name.rfind(prefix, 0) == 0;
    EXPECT_TRUE(known) << name;
  }
  // And nothing was written outside it.
  EXPECT_EQ(hooktest::listDir(home.path()), (std::vector<std::string>{".claude", "projects"}));
  EXPECT_EQ(hooktest::listDir(home / ".claude"), (std::vector<std::string>{"glimmerpod"}));
}

}  // namespace
}  // namespace gp::hook
