// Any bytes as the recent projects file ("projects.json"), or as Claude
// Code's ~/.claude.json that seeds an empty history: no crash; every entry is
// an absolute folder, listed once, pinned first, then newest first; a file
// that cannot be used is kept aside whole; what the history saves reads back
// as the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/ProjectHistory.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"

namespace {

using gp::fuzz::check;

class FixedClock : public gp::WallClock {
 public:
  double now() const override { return 1'800'000'000; }
};

void checkOrder(const std::vector<gp::ProjectHistoryEntry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    check(!entries[i].path.empty() && entries[i].path.front() == '/');
    if (i == 0) continue;
    const auto& a = entries[i - 1];
    const auto& b = entries[i];
    check(a.path != b.path);
    check(a.pinned >= b.pinned);
    if (a.pinned == b.pinned) check(a.lastSeen >= b.lastSeen);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool asHistory = (data[0] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string dir = gp::fuzz::scratchDir() + "/data";
  static const bool made = gp::files::makePrivateDir(dir).ok();
  check(made);
  gp::fuzz::emptyDir(dir);
  const std::string claudeJson = gp::fuzz::scratchDir() + "/claude.json";
  gp::fuzz::writeFile(claudeJson, asHistory ? std::string("{}") : bytes);
  if (asHistory) gp::fuzz::writeFile(dir + "/projects.json", bytes);

  static const FixedClock clock;
  std::vector<gp::ProjectHistoryEntry> entries;
  {
    gp::ProjectHistory history(dir, claudeJson, clock);
    entries = history.all();
    checkOrder(entries);
    // A history file that could not be used is kept aside, whole.
    if (asHistory && !gp::files::exists(dir + "/projects.json")) {
      check(gp::fuzz::readFile(dir + "/projects.json.unusable-1800000000") == bytes);
    }
    check(history.add("/fuzz/added"));
    entries = history.all();
    checkOrder(entries);
  }
  gp::ProjectHistory again(dir, claudeJson, clock);
  check(again.all() == entries);
  return 0;
}
