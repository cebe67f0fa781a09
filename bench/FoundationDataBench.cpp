// Hot paths of files, JSON and defaults: tail reads of a growing log, field
// reads of one events-log line, the sorted writer, and a settings read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/HotJson.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonFileDefaults.h"

namespace {

std::string scratchDir() {
  static std::string dir = [] {
    // mkdtemp writes the unique suffix over the six X's in place, so the pattern has to be a
    // writable string, and afterwards it holds the directory's name.
    std::string pattern = "/tmp/gp-bench-XXXXXX";
    std::string made = ::mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp";
    return made;
  }();
  static const bool cleanup = [] {
    std::atexit([] { (void)gp::files::removeTree(dir); });
    return true;
  }();
  (void)cleanup;
  return dir;
}

void BM_ReadTail64KiBOf10MiB(benchmark::State& state) {
  // The 10 MiB file is written once, before timing starts.
  std::string path = scratchDir() + "/log";
  (void)gp::files::writeAtomic(path, std::string(10 << 20, 'x'));
  for (auto _ : state) benchmark::DoNotOptimize(gp::files::readTail(path, 64 << 10));
  // Throughput counts just the 64 KiB asked for (65,536 bytes an iteration), not the file's 10
  // MiB.
  state.SetBytesProcessed(state.iterations() * (64 << 10));
}
BENCHMARK(BM_ReadTail64KiBOf10MiB);

void BM_HotJsonEventLine(benchmark::State& state) {
  const std::string line =
      R"({"ts":1700000000,"project":"\/Users\/u\/p","model":"m-1","in":1200,"out":340,"cacheRead":98000.0,"title":"fix the build"})";
  // simdjson may read past the end of its input, so the line is copied once into a buffer with the
  // spare bytes it needs.
  simdjson::padded_string padded(line);
  simdjson::ondemand::parser parser;
  for (auto _ : state) {
    // An on-demand document is consumed as it is read, so each iteration starts a new one over the
    // same parser and buffer.
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    if (parser.iterate(padded).get(doc) || doc.get_object().get(object)) continue;
    benchmark::DoNotOptimize(gp::hotjson::getInt64(object, "ts"));
    benchmark::DoNotOptimize(gp::hotjson::getInt64(object, "in"));
    // The line writes this value as 98000.0, so the integer read meets a number in decimal form.
    benchmark::DoNotOptimize(gp::hotjson::getInt64(object, "cacheRead"));
    // This key stands before "in" and "cacheRead" in the line, so the lookup is out of order.
    benchmark::DoNotOptimize(gp::hotjson::getStringView(object, "project"));
  }
}
BENCHMARK(BM_HotJsonEventLine);

void BM_WriteSortedSettings(benchmark::State& state) {
  nlohmann::json settings;
  for (int e = 0; e < 7; ++e) {
    settings["hooks"]["Event" + std::to_string(e)] = {
        {{"hooks", {{{"type", "command"}, {"command", "~/.claude/hooks/status.sh event" + std::to_string(e)}}}}}};
  }
  // A braced list of plain strings becomes a JSON array; nlohmann makes an object only when every
  // element is a pair led by a string.
  settings["permissions"]["allow"] = {"Bash(ls:*)", "Read(/etc/hosts)"};
  for (auto _ : state) benchmark::DoNotOptimize(gp::json::writeSorted(settings));
}
BENCHMARK(BM_WriteSortedSettings);

void BM_DefaultsGetBool(benchmark::State& state) {
  gp::JsonFileDefaults defaults("bench", scratchDir());
  for (int i = 0; i < 100; ++i) (void)defaults.set("key" + std::to_string(i), i % 2 == 0);
  // Built outside the loop to keep string construction out of the timing; 42 is even, so the
  // stored value is true.
  const std::string key = "key42";
  for (auto _ : state) benchmark::DoNotOptimize(defaults.getBool(key));
}
BENCHMARK(BM_DefaultsGetBool);

}  // namespace

BENCHMARK_MAIN();
