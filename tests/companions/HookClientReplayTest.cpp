// Runs of the real client, captured (tests/fixtures/claude-code: compaction
// and resume), replayed through the hook in the order and with the
// transcript as the client had them: each hook starts with the transcript as
// it stood then, and what the client wrote before its next hook comes while
// the hook runs. The events log must end with exactly the client's own tally
// of every call (compaction summaries and titles included), however often
// the session was resumed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "HookTestSupport.h"
#include "companions/hook/HookRunner.h"

namespace gp::hook {
namespace {

using hooktest::readFile;
using hooktest::TempDir;
using nlohmann::json;

class SilentSounds : public SoundPlayer {
 public:
  void play(AlertKind) override {}
};

// The status word each event is wired with; other events run no hook.
std::string wiredWord(const std::string& event) {
  static const std::map<std::string, std::string> words = {
      {"UserPromptSubmit", "working"}, {"PreToolUse", "working"},       {"PostToolUse", "working"},
      {"PreCompact", "working"},       {"PostCompact", "working"},      {"Stop", "done"},
      {"Notification", "needs"},       {"PermissionRequest", "needs"}, {"SessionStart", "session-start"},
      {"SessionEnd", "session-end"}};
  auto it = words.find(event);
  return it == words.end() ? std::string() : it->second;
}

// One captured run: its hooks in order, each with how many of the
// transcript's records (user, assistant, system, cost-state) were written
// before it, and the transcript's lines.
struct ClientRun {
  struct Hook {
    std::string file;  // "06-PreCompact.json"
    std::string event;
    double at = 0;             // ms from the run's start
    std::size_t records = 0;   // records written before it
  };
  std::vector<Hook> hooks;
  std::vector<std::string> lines;  // the transcript
  std::vector<std::size_t> recordEnds;  // lines up to and including each record

  static ClientRun load(const std::string& folder) {
    ClientRun run;
    const std::string dir = std::string(GP_FIXTURES_DIR) + "/claude-code/" + folder;
    run.lines = hooktest::lines(readFile(dir + "/transcript.jsonl"));
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
      const std::string type = json::parse(run.lines[i]).value("type", "");
      if (type == "user" || type == "assistant" || type == "system" || type == "cost-state") {
        run.recordEnds.push_back(i + 1);
      }
    }
    const std::regex hook(R"(^\s*(\d+) ms\s+hook ((\d+)-(\w+)\.json))");
    const std::regex record(R"(^\s*\d+ ms\s+transcript: (?!\d+ other records))");
    std::size_t written = 0;
    for (const std::string& line : hooktest::lines(readFile(dir + "/status-timeline.txt"))) {
      std::smatch m;
      if (std::regex_search(line, m, hook)) {
        run.hooks.push_back({m[2], m[4], std::stod(m[1]), written});
      } else if (std::regex_search(line, record)) {
        ++written;
      }
    }
    EXPECT_EQ(written, run.recordEnds.size()) << folder << ": the timeline and the transcript differ";
    return run;
  }

  std::string transcriptUpTo(std::size_t records) const {
    const std::size_t end = records == 0 ? 0 : recordEnds[records - 1];
    std::string text;
    for (std::size_t i = 0; i < end; ++i) text += lines[i] + "\n";
    return text;
  }

  // The newest tally of the client, as the four token counts added over its models.
  json lastTally() const {
    json counts = {{"tok_in", 0}, {"tok_out", 0}, {"tok_cache_w", 0}, {"tok_cache_r", 0}};
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      json record = json::parse(*it);
      if (record.value("type", "") != "cost-state") continue;
      for (const auto& [model, use] : record["modelUsage"].items()) {
        counts["tok_in"] = counts["tok_in"].get<std::int64_t>() + use["inputTokens"].get<std::int64_t>();
        counts["tok_out"] = counts["tok_out"].get<std::int64_t>() + use["outputTokens"].get<std::int64_t>();
        counts["tok_cache_w"] =
            counts["tok_cache_w"].get<std::int64_t>() + use["cacheCreationInputTokens"].get<std::int64_t>();
        counts["tok_cache_r"] =
            counts["tok_cache_r"].get<std::int64_t>() + use["cacheReadInputTokens"].get<std::int64_t>();
      }
      break;
    }
    return counts;
  }
};

class HookClientReplayTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return readFile(data + "/" + name); }

  std::vector<json> events() const {
    std::vector<json> out;
    for (const auto& line : hooktest::lines(file("events.jsonl"))) out.push_back(json::parse(line));
    return out;
  }

  json loggedTotals() const {
    json counts = {{"tok_in", 0}, {"tok_out", 0}, {"tok_cache_w", 0}, {"tok_cache_r", 0}};
    for (const json& e : events()) {
      for (auto& [key, value] : counts.items()) value = value.get<std::int64_t>() + e.value(key, std::int64_t{0});
    }
    return counts;
  }

  // Runs hook `k` of `run`: the transcript holds what was written before it,
  // and what came before the next hook is written while it runs.
  void replay(const ClientRun& run, std::size_t k) {
    const ClientRun::Hook& hook = run.hooks[k];
    const std::string word = wiredWord(hook.event);
    const std::size_t next = k + 1 < run.hooks.size() ? run.hooks[k + 1].records : run.recordEnds.size();
    const std::string before = run.transcriptUpTo(hook.records);
    const std::string rest = run.transcriptUpTo(next).substr(before.size());
    hooktest::writeFile(transcript, before);
    if (word.empty()) {
      hooktest::appendFile(transcript, rest);
      return;
    }
    json payload = json::parse(readFile(folder + "/" + hook.file));
    payload["transcript_path"] = transcript;
    HookInput input{word, payload.dump(), "pts3", "/home/dev", kStart + hook.at / 1000, "2026-12-15"};
    input.turnEndWait = 5;
    input.sessionEndWait = 5;
    std::thread hookThread([&] { HookRunner(input, *store, sounds).run(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    hooktest::appendFile(transcript, rest);
    hookThread.join();
  }

  static constexpr double kStart = 1797386000;
  TempDir home;
  std::string data = home / ".claude/glimmerpod";
  std::string transcript = home / "projects/session.jsonl";
  std::string folder;
  std::unique_ptr<HookFileStore> store;
  SilentSounds sounds;
};

TEST_F(HookClientReplayTest, CompactionsAndResumesShowWorkAndEndWithTheClientsTally) {
  const struct Case {
    const char* folder;
    std::size_t tallyLines;  // one per model the turns did not fully count, per process end
  } cases[] = {
      {"compaction-2.1.328/manual", 1},     {"compaction-2.1.347/manual", 1}, {"compaction-2.1.328/auto", 1},
      {"compaction-2.1.347/auto", 1},       {"compaction-2.1.328/auto-early", 1},
      {"compaction-2.1.347/auto-early", 1}, {"resume-2.1.328", 1},           {"resume-2.1.347", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::filesystem::remove_all(data);
    store = std::make_unique<HookFileStore>(data);
    ASSERT_TRUE(store->prepare());
    folder = std::string(GP_FIXTURES_DIR) + "/claude-code/" + c.folder;
    const ClientRun run = ClientRun::load(c.folder);
    ASSERT_FALSE(run.hooks.empty());
    for (std::size_t k = 0; k < run.hooks.size(); ++k) {
      const ClientRun::Hook& hook = run.hooks[k];
      SCOPED_TRACE(hook.file);
      replay(run, k);
      const json payload = json::parse(readFile(folder + "/" + hook.file));
      // A compaction works from its start to its end; one the user asked
      // for ends finished, one inside a turn goes on working.
      if (hook.event == "PreCompact" || (hook.event == "SessionStart" && payload["source"] == "compact")) {
        EXPECT_EQ(file("state-pts3"), "working");
      } else if (hook.event == "PostCompact") {
        EXPECT_EQ(file("state-pts3"), payload["trigger"] == "manual" ? "done" : "working");
      } else if (hook.event == "SessionStart" && payload["source"] == "resume") {
        // What the session spent before this process.
        const json logged = loggedTotals();
        std::int64_t before = 0;
        for (const auto& [key, value] : logged.items()) before += value.get<std::int64_t>();
        EXPECT_EQ(file("carry-pts3"), std::to_string(before));
        EXPECT_EQ(file("ctx-pts3"), std::to_string(payload["context_tokens"].get<std::int64_t>()));
      }
    }
    EXPECT_EQ(loggedTotals(), run.lastTally());
    std::size_t tallies = 0;
    for (const json& e : events()) {
      EXPECT_TRUE(e.contains("session"));
      if (e["event"] != "tally") continue;
      ++tallies;
      EXPECT_TRUE(e.contains("model") && !e.contains("api_calls")) << e;
    }
    EXPECT_EQ(tallies, c.tallyLines);
    // The end once more (a hook run twice): nothing more is counted.
    const std::size_t lines = events().size();
    replay(run, run.hooks.size() - 1);
    EXPECT_EQ(events().size(), lines);
  }
}

}  // namespace
}  // namespace gp::hook
