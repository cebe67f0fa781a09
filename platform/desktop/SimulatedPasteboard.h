/*
 * Passes each pasteboard call, together with the stored name, to the shared desktop. No contents
 * are kept here, so two objects with the same desktop and name work on the same data.
 */
#pragma once
// One named pasteboard of a simulated desktop ("general" unless told).
#include <memory>

#include "platform/desktop/SimulatedDesktop.h"
#include "platform/system/Pasteboard.h"

namespace gp {

class SimulatedPasteboard final : public Pasteboard {
 public:
  explicit SimulatedPasteboard(std::shared_ptr<SimulatedDesktop> desktop,
                               std::string name = "general")
      : desktop_(std::move(desktop)), name_(std::move(name)) {}

  std::int64_t clear() override { return desktop_->clearPasteboard(name_); }
  Expected<void> setData(const std::string& type, std::string bytes) override {
    // The bytes arrive by value and are moved on, which spares a copy of large contents.
    return desktop_->setPasteboardData(name_, type, std::move(bytes));
  }
  std::optional<std::string> data(const std::string& type) const override {
    return desktop_->pasteboardData(name_, type);
  }
  std::vector<std::string> types() const override { return desktop_->pasteboardTypes(name_); }
  std::int64_t changeCount() const override { return desktop_->pasteboardChangeCount(name_); }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
  std::string name_;
};

}  // namespace gp
