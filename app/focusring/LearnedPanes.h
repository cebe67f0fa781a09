#pragma once
// Which shell a terminal number of an editor window was found to belong to:
// two terminals may share a name, and once the user's focus has confirmed
// which pane is whose, the answer is kept here. Entries are overwritten,
// never removed (a closed window's entries stay). Not locked: the ring queue
// alone reads and writes it.
#include <cstdint>
#include <map>
#include <optional>

namespace gp {

class LearnedPanes {
 public:
  void learn(std::uint32_t window, std::int64_t index, std::int32_t shellPid) {
    byWindow_[window][index] = shellPid;
  }
  std::optional<std::int32_t> owner(std::uint32_t window, std::int64_t index) const {
    auto w = byWindow_.find(window);
    if (w == byWindow_.end()) return std::nullopt;
    auto i = w->second.find(index);
    if (i == w->second.end()) return std::nullopt;
    return i->second;
  }

 private:
  std::map<std::uint32_t, std::map<std::int64_t, std::int32_t>> byWindow_;
};

}  // namespace gp
