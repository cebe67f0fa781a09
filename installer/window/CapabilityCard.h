#pragma once
// One install step's card: a badge box with the step's symbol, the step's
// name and a one-line status under it, on a softly bordered background.
// apply() shows the step idle, running, done, ran over or failed; the
// status line changes only through setStatus().
#include <functional>
#include <memory>
#include <string>

#include "installer/window/BadgeBox.h"
#include "installer/window/CardLook.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp::installer {

class CapabilityCard : public View {
 public:
  using State = CardState;

  CapabilityCard(std::string symbol, DynamicColor tint, std::string name, std::string status);

  // Called after each status change (the row refits its cards).
  std::function<void()> onStatusChange;

  void apply(State state);
  State state() const { return state_; }
  void setStatus(std::string status);
  // Where a status too long for the card is cut (the end by default; a path
  // keeps its last folder with Middle).
  void setStatusTruncation(TruncationMode mode);
  const std::string& status() const { return statusLabel_->text(); }
  // The width that shows the name and the status whole, on one line each.
  double fittingWidth() const;
  const std::string& name() const { return nameLabel_->text(); }

  void updateLayer() override;

 private:
  std::shared_ptr<BadgeBox> box_;
  std::shared_ptr<Label> nameLabel_;    // "name"
  std::shared_ptr<Label> statusLabel_;  // "status"
  State state_ = State::idle;
};

}  // namespace gp::installer
