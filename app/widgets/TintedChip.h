#pragma once
// A small capsule of text in a tint on a wash of the same tint (alpha 0.18):
// the base of the context percent capsule and the model chip. 16 points
// high, the text 6 points inside; an empty chip takes no room.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class TintedChip : public View {
 public:
  static constexpr double kHeight = 16;
  static constexpr double kPad = 6;
  static constexpr double kWashAlpha = 0.18;

  const Label& label() const { return *label_; }
  const std::string& text() const { return label_->text(); }
  bool isEmpty() const { return label_->text().empty(); }

  Size intrinsicContentSize() const override;
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 protected:
  TintedChip();
  // Shows `text` in `tint` on its wash; an empty text shows nothing.
  void show(const std::string& text, const DynamicColor& tint);

 private:
  void restyle();

  std::shared_ptr<Label> label_;
  DynamicColor tint_ = DynamicColor::fixed(Color::clear());
};

}  // namespace gp
