#pragma once
// The task list of the distribution section: finished tasks, newest first,
// ten to a page, each shown as a card with its title, duration, cost, token
// split and model. Which tasks a page shows, and each card's texts. Pure.
#include <cstddef>
#include <optional>
#include <string>

#include "app/usage/TaskRun.h"

namespace gp {

struct TaskPage {
  static constexpr std::size_t kPerPage = 10;
  std::size_t page = 0;   // clamped to the pages that exist
  std::size_t pages = 1;  // at least 1
  std::size_t first = 0;  // tasks [first, last) are shown
  std::size_t last = 0;

  static TaskPage of(std::size_t tasks, std::size_t requestedPage);
  bool operator==(const TaskPage&) const = default;
};

struct TaskCardTexts {
  std::string title;
  std::string duration;  // "—" without one
  std::string cost;      // "—" without one
  bool hasCost = false;
  std::string out, in, cache;        // token counts, input including cache writes
  std::optional<std::string> model;  // none for an unknown model
  std::string detail;                // the card's tool tip
  bool operator==(const TaskCardTexts&) const = default;
};

TaskCardTexts taskCardTexts(const TaskRun& task);

}  // namespace gp
