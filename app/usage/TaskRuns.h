#pragma once
// The finished tasks of a range, newest first: what StatsStore::sessions
// returns. It keeps only which "done" closed which "run" (twelve bytes a
// task) and makes each TaskRun when it is read, so a list of half a million
// tasks costs a few megabytes, and a page of ten costs ten records. It holds
// its own snapshot of the events, so it stays valid after the store reloads.
//
// A task that follow-up turns continued has several dones: the last one
// names the entry, the earlier ones hang off it in a chain. The task is then
// read as one: the first run's title, from that run to the last done, the
// dones' tokens and costs added up, the last done's time and model.
//
// Events whose titles stayed in the log (LoggedTitles) have them read back
// when a task is made: page() reads a page's titles with one opening of the
// log, so a caller reads them once per page shown and keeps the records. A
// title that cannot be read back (the log rotated, replaced or rewritten
// since) shows as a missing title does: the project's name.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "app/usage/TaskRun.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class TaskRuns {
 public:
  static constexpr std::uint32_t kNoRun = UINT32_MAX;
  static constexpr std::uint32_t kNoLink = UINT32_MAX;
  struct Entry {
    std::uint32_t done;              // snapshot index of the task's last "done"
    std::uint32_t run;               // snapshot index of its first "run", or kNoRun
    std::uint32_t earlier = kNoLink; // the chain of its earlier dones, or kNoLink
  };
  struct Link {
    std::uint32_t done;  // snapshot index of an earlier "done" of the task
    std::uint32_t next;  // the link of the done before it, or kNoLink
  };

  TaskRuns() = default;
  // `entries` newest first; `links` holds their chains.
  TaskRuns(UsageEvents events, std::vector<Entry> entries, std::vector<Link> links = {})
      : events_(std::move(events)), entries_(std::move(entries)), links_(std::move(links)) {}

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  TaskRun operator[](std::size_t i) const;
  // The tasks [first, last) (clamped to the list), their titles read together.
  std::vector<TaskRun> page(std::size_t first, std::size_t last) const;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TaskRun;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TaskRun;

    const_iterator() = default;
    TaskRun operator*() const { return (*owner_)[index_]; }
    const_iterator& operator++() { ++index_; return *this; }
    const_iterator operator++(int) { auto t = *this; ++index_; return t; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }

   private:
    friend class TaskRuns;
    const_iterator(const TaskRuns* owner, std::size_t index) : owner_(owner), index_(index) {}
    const TaskRuns* owner_ = nullptr;
    std::size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, entries_.size()}; }

 private:
  // The task without its title, and the event that names it (null: none).
  TaskRun untitled(std::size_t i, const UsageEvent*& named) const;

  UsageEvents events_;
  std::vector<Entry> entries_;
  std::vector<Link> links_;
};

}  // namespace gp
