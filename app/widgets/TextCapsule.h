#pragma once
// A label inside a capsule: the text `hPad` inside either end, centred
// vertically, on a fill with an optional 1-point border, fully rounded. As
// wide as the text and the padding and `height` high; an empty one may take
// no room. The base of the status capsule, the agent tags and the tinted
// chips of the usage columns.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class TextCapsule : public View {
 public:
  Size intrinsicContentSize() const override;

 protected:
  TextCapsule(const FontDescriptor& font, double height, double hPad, bool emptyTakesNoRoom);

  // The text and its colour, then the capsule's colours (resolved when it
  // displays).
  void show(const std::string& text, const DynamicColor& textColor, const DynamicColor& fill,
            std::optional<DynamicColor> border = std::nullopt);
  bool isEmpty() const { return label_->text().empty(); }
  Label& label() { return *label_; }

  void layout() override;
  void updateLayer() override;

 private:
  double height_, hPad_;
  bool emptyTakesNoRoom_;
  std::shared_ptr<Label> label_;
  DynamicColor fill_ = DynamicColor::fixed(Color::clear());
  std::optional<DynamicColor> border_;
};

}  // namespace gp
