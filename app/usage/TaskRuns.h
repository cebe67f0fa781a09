#pragma once
// The finished tasks of a range, newest first: what StatsStore::sessions
// returns. It keeps only which "done" closed which "run" (eight bytes a
// task) and makes each TaskRun when it is read, so a list of half a million
// tasks costs a few megabytes, and a page of ten costs ten records. It holds
// its own snapshot of the events, so it stays valid after the store reloads.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "app/usage/TaskRun.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class TaskRuns {
 public:
  struct Entry {
    std::uint32_t done;  // snapshot index of the "done" event
    std::uint32_t run;   // snapshot index of its paired "run", or kNoRun
  };
  static constexpr std::uint32_t kNoRun = UINT32_MAX;

  TaskRuns() = default;
  // `entries` newest first.
  TaskRuns(UsageEvents events, std::vector<Entry> entries)
      : events_(std::move(events)), entries_(std::move(entries)) {}

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  TaskRun operator[](std::size_t i) const;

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
  UsageEvents events_;
  std::vector<Entry> entries_;
};

}  // namespace gp
