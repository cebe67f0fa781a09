// The events log read beside its floor in one run: a plain simdjson pass over
// the same file (every line's object walked, each value read as an integer
// or a text, nothing kept). Each iteration times the
// floor and then the read, so whatever else runs on a shared machine weighs
// on both alike; the figures are MB/s for each and their ratio. The log is
// 200 MiB written as the status hook writes it (LogGenerator). Run pinned to
// one core: taskset -c 3 build-app/bin/bench_EventsLogReadBench
// Goal: the read at 0.9x the floor or better, and 1 GB/s or more.
//
// BM_ReadBesideFloor/0 is the Stats tab's read (every event kept, titles left
// in the log), /1 the session rows' (every event handed over, none kept),
// /2 every event kept with its title.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/usage/EventsLog.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {

constexpr std::size_t kLogBytes = 200u << 20;

const usagebench::GeneratedLog& log200() {
  static const usagebench::GeneratedLog log("/tmp", kLogBytes);
  return log;
}

// The floor: simdjson's plain way through JSON lines (parse_many, its
// document stream, with the fastest kernel this processor has), every line's
// object walked, over the file read as the log reads it: 1 MiB at a time into
// one buffer (load_many would read the whole file into fresh memory, which
// costs more here than the parse). Returns a sum of what it read, so nothing
// is left out.
std::uint64_t simdjsonPass(const std::string& path) {
  constexpr std::size_t kChunk = 1u << 20;
  auto opened = files::ReadOnlyFile::open(path, files::Links::refuse);
  if (!opened.ok()) return 0;
  const files::ReadOnlyFile& file = *opened;
  simdjson::dom::parser parser;
  std::vector<char> buffer(2 * kChunk + simdjson::SIMDJSON_PADDING);
  std::uint64_t sum = 0;
  std::uint64_t at = 0;
  std::size_t held = 0;  // a partial last line carried to the next read
  for (;;) {
    const auto got = file.readAt(at, buffer.data() + held, kChunk);
    if (!got.ok() || *got == 0) break;
    at += *got;
    const std::size_t len = held + *got;
    const void* last = ::memrchr(buffer.data(), '\n', len);
    if (!last) {
      held = len;
      continue;
    }
    const auto whole = static_cast<std::size_t>(static_cast<const char*>(last) - buffer.data()) + 1;
    simdjson::dom::document_stream docs;
    if (parser.parse_many(reinterpret_cast<const std::uint8_t*>(buffer.data()), whole, kChunk).get(docs) ==
        simdjson::SUCCESS) {
      for (auto item : docs) {
        simdjson::dom::object object;
        if (item.get(object) != simdjson::SUCCESS) continue;
        for (auto [key, value] : object) {
          sum += key.size();
          std::int64_t n = 0;
          std::string_view text;
          if (value.get(n) == simdjson::SUCCESS) {
            sum += static_cast<std::uint64_t>(n);
          } else if (value.get(text) == simdjson::SUCCESS) {
            sum += text.size();
          }
        }
      }
    }
    held = len - whole;
    std::memmove(buffer.data(), buffer.data() + whole, held);
  }
  return sum;
}

double secondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadBesideFloor(benchmark::State& state) {
  const auto& log = log200();
  const auto size = static_cast<double>(files::stat(log.path)->size);
  double here = 0, floor = 0;
  std::size_t events = 0;
  for (auto _ : state) {
    floor += secondsOf([&] { benchmark::DoNotOptimize(simdjsonPass(log.path)); });
    const double t = secondsOf([&] {
      EventsLog reader;
      switch (state.range(0)) {
        case 0: events = reader.parse(log.path, EventsLog::Titles::leftInLog).size(); break;
        case 1:
          events = 0;
          reader.readNew(log.path, [] {}, [&](const UsageEvent&) { ++events; });
          break;
        default: events = reader.parse(log.path, EventsLog::Titles::kept).size(); break;
      }
    });
    here += t;
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["here_MBps"] = size * n / here / 1e6;
  state.counters["floor_MBps"] = size * n / floor / 1e6;
  state.counters["ratio"] = floor / here;
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReadBesideFloor)->ArgName("way")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
