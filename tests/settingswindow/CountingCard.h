#pragma once
// A card for a slot of the Settings page: a fixed height, one switch, and
// counts of what the pane told it.
#include <memory>

#include "app/settingswindow/SettingsCard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace gp::test {

class CountingCard : public View, public SettingsCard {
 public:
  explicit CountingCard(double height = 80) : height_(height), control_(std::make_shared<Switch>()) {
    setFlipped(true);
    control_->setFrame(Rect::make(20, 20, Switch::kSize.width, Switch::kSize.height));
    control_->setAction([this](Control&) { ++switched; });
    addSubview(control_);
  }

  View& cardView() override { return *this; }
  double heightForWidth(double) const override { return height_; }
  void cardDidAppear() override { ++appeared; }
  void cardDidDisappear() override { ++disappeared; }
  void settingsDidChange() override { ++changes; }
  void highlightsDidChange(bool on) override { highlights.push_back(on); }

  void setHeight(double h) {
    height_ = h;
    if (heightDidChange) heightDidChange();
  }
  Switch& control() const { return *control_; }

  int appeared = 0, disappeared = 0, changes = 0, switched = 0;
  std::vector<bool> highlights;

 private:
  double height_;
  std::shared_ptr<Switch> control_;
};

}  // namespace gp::test
