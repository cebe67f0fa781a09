#pragma once
// The faces the core shows its higher floors, as plain test doubles:
// published sessions a test sets, requests it counts, and a project history
// of fixed folders.
#include <optional>
#include <string>
#include <vector>

#include "app/core/CoreRequests.h"
#include "app/core/ProjectHistoryStore.h"
#include "app/core/PublishedSessions.h"

namespace gp::test {

class FakeSessions final : public PublishedSessions {
 public:
  const std::vector<SessionRow>& rows() const override { return rows_; }
  std::vector<SessionRow> displayRows() const override { return rows_; }
  const std::optional<UsageSnapshot>& usage() const override { return usage_; }

  std::vector<SessionRow> rows_;
  std::optional<UsageSnapshot> usage_;
};

class CountingRequests final : public CoreRequests {
 public:
  void refresh() override { ++refreshes; }
  void renderRows() override { ++renders; }
  void windowWillShow() override { ++windowOpens; }
  void presentAccessibilityPrompt() override { ++prompts; }

  int refreshes = 0;
  int renders = 0;
  int windowOpens = 0;
  int prompts = 0;
};

// The folders given, in that order; counts its reads.
class FixedHistory final : public ProjectHistoryStore {
 public:
  explicit FixedHistory(std::vector<std::string> paths) {
    for (auto& p : paths) entries_.push_back({std::move(p), 1'800'000'000.0, false});
  }
  void record(const std::vector<std::string>&) override {}
  std::vector<ProjectHistoryEntry> all() override {
    ++reads;
    return entries_;
  }
  int reads = 0;

 private:
  std::vector<ProjectHistoryEntry> entries_;
};

}  // namespace gp::test
