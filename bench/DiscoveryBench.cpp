// One discovery scan with warm caches: 20 sessions among 600 processes (an
// in-memory process table), every session with its hook files, a 2 MB
// transcript, two background agents, Claude Code's session file, plus a
// ~/.claude.json of 200 projects and an events log of 20,000 lines.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "app/core/discovery/SessionDiscovery.h"
#include "app/settings/AppSettings.h"
#include "app/usage/EventsLog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/system/ProcTable.h"

namespace {

using namespace gp;

// A fixed present: process ages and event times are offsets from it, so they are the same in every
// run.
constexpr double kNow = 1'800'000'000.0;

class FixedClock : public WallClock {
 public:
  double now() const override { return kNow; }
};

// One transcript line, ended by a newline. n shows in the message id and in the cache-read tokens:
// 5 gives msg_5 and 9005.
std::string assistantLine(int n) {
  return R"({"parentUuid":"x","isSidechain":false,"type":"assistant","message":{"id":"msg_)" +
         std::to_string(n) +
         R"(","model":"claude-opus-4-1-20250805","content":[{"type":"text","text":"done"}],"usage":{"input_tokens":1500,"cache_creation_input_tokens":200,"cache_read_input_tokens":)" +
         std::to_string(9000 + n) + R"(,"output_tokens":30}}})" + "\n";
}

// The whole input of a scan, on disk and in memory. The order of the members matters: center needs
// loop, and discovery comes last so that it is destroyed before the table, clock, settings and log
// it was given. The two optionals wait for the paths, which are known once the folder exists.
struct Scene {
  std::string root;
  DiscoveryPaths paths;
  FakeProcessTable table;
  FixedClock clock;
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::optional<AppSettings> settings;
  EventsLog log;
  std::optional<SessionDiscovery> discovery;

  Scene() {
    std::string pattern = "/tmp/gp-bench-disc-XXXXXX";
    root = ::mkdtemp(pattern.data()) ? pattern : "/tmp/gp-bench-disc";
    paths = DiscoveryPaths::underHome(root);
    (void)files::makeDirs(paths.dataDir);
    (void)files::makeDirs(paths.sessionsDir);
    settings.emplace(defaults, center, paths.dataDir);

    // 580 unrelated processes: daemons, shells, editors' helpers.
    table.put(2, 1, {"/usr/libexec/gnome-terminal-server"});
    // A multiple of 7 hangs from process 1 and the others from the pid before, which makes short
    // chains: 16 has parent 15, then 14, then 1. The scan thus has ancestors to follow that lead
    // to no session.
    for (pid_t pid = 10; pid < 590; ++pid) {
      table.put(pid, pid % 7 == 0 ? 1 : pid - 1, {"/usr/bin/worker-" + std::to_string(pid), "--flag"}, "/",
                "", kNow - 5000);
    }
    // The sessions' working folders, /w/p0 to /w/p14, are among these 200 projects; the rest is
    // bulk to be parsed.
    std::string projects = R"({"numStartups":9,"projects":{)";
    for (int p = 0; p < 200; ++p) {
      if (p) projects += ",";
      projects += "\"/w/p" + std::to_string(p) + R"(":{"lastTotalInputTokens":100,"lastTotalOutputTokens":50,)"
                  R"("lastModelUsage":{"claude-haiku-4-5":{},"claude-opus-4-1":{}},"history":[)";
      for (int h = 0; h < 20; ++h) projects += std::string(h ? "," : "") + R"({"display":"some earlier prompt"})";
      projects += "]}";
    }
    (void)files::writeAtomic(paths.claudeJson, projects + "}}");

    std::string events;
    for (int s = 0; s < 20; ++s) {
      // Session 0 is shell 1000 with claude 1001, session 19 is 1038 with 1039. These stay clear
      // of the workers below 590 and of the tool shells from 3001 up.
      const pid_t shell = 1000 + 2 * s, claude = shell + 1;
      const std::string tty = "pts" + std::to_string(s);
      // Sessions 15 to 19 share their folder with sessions 0 to 4, so a folder alone does not
      // identify a session.
      const std::string cwd = "/w/p" + std::to_string(s % 15);
      table.put(shell, 2, {"bash"}, "/", tty, kNow - 7200);
      table.put(claude, shell, {"/home/u/.local/bin/claude"}, cwd, tty, kNow - 3600);
      // The terminal's name is the key of every hook file: session 3 has state-pts3, title-pts3
      // and so on, matching the tty its processes carry in the table.
      auto hook = [&](const std::string& prefix, const std::string& content) {
        (void)files::writeAtomic(files::joinPath(paths.dataDir, prefix + tty), content);
      };
      // Every third session, from 0 to 18, is in "needs": 7 of them, against 13 working.
      hook("state-", s % 3 ? "working\n" : "needs\n");
      hook("title-", "Task number " + std::to_string(s) + "\n");
      hook("step-", "Bash: make\n");
      hook("ctx-", "1234\n");
      std::string transcript = files::joinPath(root, "t/s" + std::to_string(s) + ".jsonl");
      // Grows by whole lines until it reaches 2 MiB, so it ends on a complete line and passes the
      // limit by less than one. The number in a line is the size so far modulo 997, so it varies
      // but can repeat.
      std::string body;
      while (body.size() < (2u << 20)) body += assistantLine(static_cast<int>(body.size() % 997));
      (void)files::makeDirs(files::joinPath(root, "t/s" + std::to_string(s) + "/subagents"));
      (void)files::writeAtomic(transcript, body);
      // This file leads from the terminal to its transcript, which lies outside the data folder.
      hook("tp-", transcript + "\n");
      std::string roster;
      for (int a = 0; a < 2; ++a) {
        // The id joins three things: the roster line, the agent's own transcript and its step
        // file. For session 3 and agent 1 it is a3x1, giving agent-a3x1.jsonl and
        // agent-step-pts3-a3x1.
        std::string id = "a" + std::to_string(s) + "x" + std::to_string(a);
        roster += R"({"id":")" + id + R"(","type":"explore","desc":"look","start":1,"end":0,"tokens":5})" "\n";
        (void)files::writeAtomic(files::joinPath(root, "t/s" + std::to_string(s) + "/subagents/agent-" + id + ".jsonl"),
                                 assistantLine(a));
        (void)files::writeAtomic(files::joinPath(paths.dataDir, "agent-step-" + tty + "-" + id), "Read\n");
      }
      hook("agents-", roster);
      (void)files::writeAtomic(files::joinPath(paths.sessionsDir, std::to_string(claude) + ".json"),
                               "{\"pid\":" + std::to_string(claude) + R"(,"status":"busy","statusUpdatedAt":1})");
      // A running tool shell for every other session.
      if (s % 2) table.put(3000 + s, claude, {"/bin/bash", "-c", "source /h/.claude/shell-snapshots/x.sh && make"}, cwd, "", kNow - 60);
    }
    // One event a second in rising order, the last at kNow - 1. The terminals run from pts0 to
    // pts39 while sessions exist on the first 20, so half of the lines belong to no live session.
    for (int e = 0; e < 20000; ++e) {
      const std::string tty = "pts" + std::to_string(e % 40);
      events += R"({"ts":)" + std::to_string(static_cast<long long>(kNow) - 20000 + e) +
                R"(,"date":"2027-01-15","event":")" + (e % 2 ? "done" : "run") +
                R"(","project":"/w/p1","tty":")" + tty + R"(","tok_in":10,"tok_out":5,"model":"claude-opus-4-1"})" "\n";
    }
    (void)files::writeAtomic(paths.eventsLog, events);

    SessionDiscovery::Options o;
    // Earlier than the start of the session processes (at most 7,200 seconds ago) and than the
    // oldest event, 20,000 seconds ago.
    o.launchTime = kNow - 100000;
    discovery.emplace(table, clock, *settings, log, paths, o);
  }
  ~Scene() { (void)files::removeTree(root); }
};

void BM_FetchRowsWarm(benchmark::State& state) {
  Scene scene;
  // One row is expected for each session: the workers, login shells and tool shells must add none.
  // With any other number the error keeps the timed loop from running, so a broken scene gives no
  // figure.
  auto rows = scene.discovery->fetchRows();  // warms the caches
  if (rows.size() != 20) state.SkipWithError("wrong number of rows");
  for (auto _ : state) benchmark::DoNotOptimize(scene.discovery->fetchRows());
}
BENCHMARK(BM_FetchRowsWarm)->Unit(benchmark::kMillisecond);

// The same scan over this machine's own /proc (whatever runs here; usually
// no sessions): the cost of reading every process's arguments.
void BM_FetchRowsOverProc(benchmark::State& state) {
  // Lends its settings, log and paths; its process table is left out of this scan, as proc takes
  // its place.
  Scene scene;
  ProcTable proc;
  SessionDiscovery discovery(proc, scene.clock, *scene.settings, scene.log, scene.paths, {});
  // Untimed first scan, so the loop measures later ones as in the benchmark above.
  discovery.fetchRows();
  for (auto _ : state) benchmark::DoNotOptimize(discovery.fetchRows());
  // Counted after the loop and so outside the timing; processes may have come or gone since the
  // scans.
  state.counters["processes"] = static_cast<double>(proc.allPids().size());
}
BENCHMARK(BM_FetchRowsOverProc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
