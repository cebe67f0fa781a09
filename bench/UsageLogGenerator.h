#pragma once
// Writes a realistic events log for the usage benchmarks: pairs of "run" and
// "done" lines on a handful of terminals, a few dozen projects, varied task
// titles and token counts, time stamps rising over a span of days, each line
// naming its client session as the status hook writes it (a session lasts
// some twenty tasks).
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Files.h"

namespace gp::usagebench {

// "yyyy-MM-dd" of a UTC day number (days since 1970-01-01).
inline std::string civilDay(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  return buf;
}

class LogGenerator {
 public:
  explicit LogGenerator(std::int64_t startTs = 1'700'000'000, std::uint32_t seed = 7)
      : ts_(startTs), rng_(seed) {}

  // Appends one task (a run line and a done line) to `out`.
  void task(std::string& out) {
    static const char* kProjects[] = {
        "glimmerpod", "website", "api-server", "infra", "notes", "mobile-app", "data-pipeline",
        "design-system", "billing", "search", "auth-service", "docs", "cli", "analytics",
        "payments", "ml-experiments", "dotfiles", "blog", "scheduler", "edge-proxy"};
    static const char* kModels[] = {"claude-opus-4-6", "claude-sonnet-4-5-20250929",
                                    "claude-haiku-4-5-20251001", "claude-opus-4-6[1m]"};
    static const char* kVerbs[] = {"Fix", "Add", "Refactor", "Investigate", "Speed up",
                                   "Document", "Remove", "Test"};
    static const char* kThings[] = {"the login flow", "flaky integration tests",
                                    "the settings parser", "pagination in the list view",
                                    "memory growth in the cache", "the release script",
                                    "error messages for bad input", "the retry policy"};
    char title[160];
    std::snprintf(title, sizeof title, "%s %s (#%u)", kVerbs[rng_() % 8], kThings[rng_() % 8],
                  static_cast<unsigned>(rng_() % 5000));
    const char* project = kProjects[rng_() % 20];
    const unsigned tty = rng_() % 16;
    if (tasksLeft_ == 0) {
      std::snprintf(session_, sizeof session_, "%08x-%04x-4%03x-a%03x-%08x%04x", static_cast<unsigned>(rng_()),
                    static_cast<unsigned>(rng_() & 0xffff), static_cast<unsigned>(rng_() & 0xfff),
                    static_cast<unsigned>(rng_() & 0xfff), static_cast<unsigned>(rng_()),
                    static_cast<unsigned>(rng_() & 0xffff));
      tasksLeft_ = 10 + rng_() % 20;
    }
    --tasksLeft_;
    ts_ += 5 + rng_() % 120;
    char line[720];
    int n = std::snprintf(line, sizeof line,
                          "{\"ts\":%lld,\"date\":\"%s\",\"event\":\"run\",\"project\":\"%s\","
                          "\"title\":\"%s\",\"tty\":\"ttys%03u\",\"session\":\"%s\"}\n",
                          static_cast<long long>(ts_), civilDay(ts_ / 86400).c_str(), project,
                          title, tty, session_);
    out.append(line, static_cast<std::size_t>(n));
    ts_ += 10 + rng_() % 900;
    n = std::snprintf(line, sizeof line,
                      "{\"ts\":%lld,\"date\":\"%s\",\"event\":\"done\",\"project\":\"%s\","
                      "\"title\":\"%s\",\"tty\":\"ttys%03u\",\"tok_in\":%u,\"tok_out\":%u,"
                      "\"tok_cache_w\":%u,\"tok_cache_r\":%u,\"api_calls\":%u,\"model\":\"%s\","
                      "\"session\":\"%s\"}\n",
                      static_cast<long long>(ts_), civilDay(ts_ / 86400).c_str(), project, title,
                      tty, static_cast<unsigned>(rng_() % 40000), static_cast<unsigned>(rng_() % 15000),
                      static_cast<unsigned>(rng_() % 90000), static_cast<unsigned>(rng_() % 3000000),
                      static_cast<unsigned>(1 + rng_() % 60), kModels[rng_() % 4], session_);
    out.append(line, static_cast<std::size_t>(n));
  }

  std::int64_t lastTs() const { return ts_; }

  // Writes tasks until the file holds at least `bytes` bytes or `events` events.
  // With `outOfOrderEvery` n > 0, every n-th line trades places with the one
  // before it, as parallel writers leave a log.
  void writeFile(const std::string& path, std::size_t bytes, std::size_t events = SIZE_MAX,
                 unsigned outOfOrderEvery = 0) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block;
    std::size_t written = 0, count = 0;
    while (written < bytes && count < events) {
      block.clear();
      for (int i = 0; i < 1024 && count < events; ++i, count += 2) task(block);
      if (outOfOrderEvery > 0) block = swapSomeLines(block, outOfOrderEvery);
      out << block;
      written += block.size();
    }
  }

 private:
  std::string swapSomeLines(const std::string& block, unsigned every) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < block.size();) {
      const std::size_t nl = block.find('\n', at);
      lines.push_back(block.substr(at, nl + 1 - at));
      at = nl + 1;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (rng_() % every == 0) std::swap(lines[i - 1], lines[i]);
    }
    std::string out;
    for (const std::string& l : lines) out += l;
    return out;
  }

  std::int64_t ts_;
  std::mt19937 rng_;
  char session_[48] = {};
  unsigned tasksLeft_ = 0;
};

// A generated log in a folder of its own under `parent`, removed with it:
// at least `bytes` bytes or `events` events, whichever comes first.
struct GeneratedLog {
  GeneratedLog(const std::string& parent, std::size_t bytes, std::size_t events = SIZE_MAX) {
    std::string pattern = parent + "/gp-usage-bench-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    dir = made ? made : parent;
    path = dir + "/events.jsonl";
    LogGenerator generator(1'700'000'000);
    generator.writeFile(path, bytes, events);
    lastTs = generator.lastTs();
  }
  ~GeneratedLog() { (void)files::removeTree(dir); }
  GeneratedLog(const GeneratedLog&) = delete;
  GeneratedLog& operator=(const GeneratedLog&) = delete;

  std::string dir, path;
  std::int64_t lastTs = 0;
};

}  // namespace gp::usagebench
