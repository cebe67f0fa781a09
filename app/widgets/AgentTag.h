#pragma once
// A coloured tag with a short text (an agent's type): a capsule fill, an
// optional 1-point border, the text `hPad` inside either end.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class AgentTag : public View {
 public:
  AgentTag(double fontSize, double height, double hPad);

  void configure(const std::string& text, const DynamicColor& textColor, const DynamicColor& fill,
                 std::optional<DynamicColor> border);

  const Label& label() const { return *label_; }
  const std::shared_ptr<Layer>& bg() const { return bg_; }

  Size intrinsicContentSize() const override;
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  void restyle();

  double height_, hPad_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Layer> bg_;
  DynamicColor fill_ = DynamicColor::fixed(Color::clear());
  std::optional<DynamicColor> border_;
};

}  // namespace gp
