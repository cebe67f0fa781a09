#pragma once
// The two faces the core shows its higher floors, as plain test doubles:
// published sessions a test sets, and requests it counts.
#include <optional>
#include <vector>

#include "app/core/CoreRequests.h"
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

}  // namespace gp::test
