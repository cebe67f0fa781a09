#pragma once
// A status of the status colour card's Custom area: a capsule with a small
// dot and the status's name, in the status's colour. A click calls onClick.
#include <functional>
#include <memory>
#include <string>

#include "app/settings/SessionStatus.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class StatusChip : public View {
 public:
  static constexpr double kHeight = 30;

  StatusChip(SessionStatus status, const std::string& name);

  std::function<void()> onClick;
  SessionStatus status() const { return status_; }
  View& dot() const { return *dot_; }
  Label& label() const { return *label_; }
  // The width that shows the dot and the whole name.
  double fittingWidth() const { return label_->intrinsicContentSize().width + kLabelRoom; }
  void layout() override;

 private:
  static constexpr double kLabelRoom = 24;  // the dot and the margins beside the name

 public:

 private:
  SessionStatus status_;
  std::shared_ptr<View> dot_;
  std::shared_ptr<Label> label_;
};

}  // namespace gp
