#pragma once
// Shared helpers of the usage tests: a temporary folder, a fixed wall clock,
// log lines built from JSON, and a store wired to a private log.
#include "tests/support/TempDir.h"
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/usage/EventsLog.h"
#include "app/usage/StatsStore.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Files.h"

namespace gp::usagetest {

// Central European time with its daylight-saving rule, independent of the
// machine's zone files.
inline constexpr const char* kBerlinRule = "CET-1CEST,M3.5.0,M10.5.0/3";

using TempDir = gp::test::TempDir;

class FixedClock : public WallClock {
 public:
  explicit FixedClock(double t = 0) : t_(t) {}
  double now() const override { return t_; }
  void set(double t) { t_ = t; }

 private:
  double t_;
};

inline void appendText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// One log line (with its line feed) from the four required fields and extras.
inline std::string eventLine(std::int64_t ts, const std::string& date, const std::string& event,
                             const std::string& project, nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json j = {{"ts", ts}, {"date", date}, {"event", event}, {"project", project}};
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return j.dump() + "\n";
}

// A "run" on terminal ttys001, the most common line of the reader's tests.
inline std::string runLine(std::int64_t ts, const std::string& project = "web") {
  return eventLine(ts, "2026-03-01", "run", project, {{"tty", "ttys001"}});
}

inline std::vector<std::int64_t> times(const UsageEvents& events) {
  std::vector<std::int64_t> out;
  for (const UsageEvent& e : events) out.push_back(e.ts());
  return out;
}

// The mixed fixture log (several models, projects, terminals, days and
// months; lines out of order) copied into `dir`: its path, or "" when the
// fixture cannot be read.
inline std::string copyMixedLog(const TempDir& dir) {
  auto text = files::readFile(std::string(GP_FIXTURES_DIR) + "/usage/events-mixed.jsonl", 1u << 20);
  if (!text.ok() || text->empty()) return "";
  const std::string path = dir.file("events.jsonl");
  writeText(path, *text);
  return path;
}

// Clocks for the mixed log: inside it, on a Sunday late evening, across the
// spring clock change, just after a month starts, and past its end.
inline std::vector<double> mixedLogMoments(const Calendar& calendar) {
  return {calendar.make(2026, 2, 18, 15, 20), calendar.make(2026, 3, 1, 23), calendar.make(2026, 3, 29, 12),
          calendar.make(2026, 3, 1, 0, 30), calendar.make(2026, 4, 9, 9)};
}

// A store over a private log in a temporary folder.
struct StoreRig {
  explicit StoreRig(std::string tz = kBerlinRule, double now = 0)
      : clock(now), calendar(tz), path(dir.file("events.jsonl")) {}

  std::unique_ptr<StatsStore> store(TextPicker texts = englishTexts()) {
    return std::make_unique<StatsStore>(log, path, clock, calendar, std::move(texts));
  }
  void add(const std::string& line) { appendText(path, line); }
  // A local time in the rig's zone.
  double at(int y, int mo, int d, int h = 0, int mi = 0, double s = 0) const {
    return calendar.make(y, mo, d, h, mi, s);
  }
  std::string day(double t) const { return datefmt::format(t, "yyyy-MM-dd", calendar); }

  TempDir dir;
  FixedClock clock;
  Calendar calendar;
  std::string path;
  EventsLog log;
};

}  // namespace gp::usagetest
