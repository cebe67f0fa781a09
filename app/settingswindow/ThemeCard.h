#pragma once
// One palette of the status colour card: its name, an "in use" mark on the
// right (only its tick where the name leaves too little room), and six
// colour dots along the bottom. A click calls onClick.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class ThemeCard : public View {
 public:
  static constexpr double kHeight = 54;
  static constexpr double kDot = 14;
  static constexpr double kDotPitch = 19;

  ThemeCard(const std::string& name, const std::string& inUse);

  std::function<void()> onClick;
  Label& name() const { return *name_; }
  Label& check() const { return *check_; }
  const std::vector<std::shared_ptr<View>>& dots() const { return dots_; }
  void layout() override;

 private:
  std::string inUse_;
  std::shared_ptr<Label> name_;
  std::shared_ptr<Label> check_;
  std::vector<std::shared_ptr<View>> dots_;
};

}  // namespace gp
