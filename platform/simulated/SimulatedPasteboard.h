#pragma once
// One named pasteboard of a simulated desktop ("general" unless told): data
// stored under type strings (a reverse-DNS name such as
// "public.utf8-plain-text"). The app itself uses no system pasteboard: its
// drags carry their data in-process (PasteboardItem) and it copies text
// through its own TextClipboard. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/simulated/SimulatedDesktop.h"

namespace gp {

class SimulatedPasteboard final {
 public:
  explicit SimulatedPasteboard(std::shared_ptr<SimulatedDesktop> desktop, std::string name = "general")
      : desktop_(std::move(desktop)), name_(std::move(name)) {}

  // Empties the pasteboard; returns the new change count.
  std::int64_t clear() { return desktop_->clearPasteboard(name_); }
  // Adds or replaces the data of one type. Fails for an empty type.
  Expected<void> setData(const std::string& type, std::string bytes) {
    return desktop_->setPasteboardData(name_, type, std::move(bytes));
  }
  std::optional<std::string> data(const std::string& type) const { return desktop_->pasteboardData(name_, type); }
  // In the order they were first set since the last clear.
  std::vector<std::string> types() const { return desktop_->pasteboardTypes(name_); }
  // Grows with every clear, so a reader can tell that the contents changed.
  std::int64_t changeCount() const { return desktop_->pasteboardChangeCount(name_); }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
  std::string name_;
};

}  // namespace gp
