#pragma once
// One install step's card: a badge box with the step's symbol, the step's
// name and a one-line status under it, on a softly bordered background. The
// lines stand on fixed baselines, the same in every card of a row whatever
// script each text is in.
// apply() shows the step idle, running, done, ran over or failed; the
// status line changes only through setStatus().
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

  // `scripts`: a few letters of every script the row's cards write in (the
  // lines are as tall as theirs, so every card's name sits on one baseline).
  CapabilityCard(std::string symbol, DynamicColor tint, std::string name, std::string status,
                 const std::string& scripts = kLatinScript);
  static constexpr const char* kLatinScript = "Ag";

  void apply(State state);
  State state() const { return state_; }
  // A status too long for the card is cut at its end.
  void setStatus(std::string status);
  // A folder as the status: as much of its path as the card shows whole,
  // with breathing room, folders left out of its middle (FittedPath).
  void setStatusPath(std::string path);
  // The status whole, as set (the card may show a path shortened).
  const std::string& status() const { return status_; }
  const std::string& name() const { return nameLabel_->text(); }

  void layout() override;
  void updateLayer() override;

 private:
  std::shared_ptr<BadgeBox> box_;
  std::shared_ptr<Label> nameLabel_;    // "name"
  std::shared_ptr<Label> statusLabel_;  // "status"
  State state_ = State::idle;
  std::string status_;
  bool statusIsPath_ = false;
};

}  // namespace gp::installer
