#pragma once
// A small capsule of text in a tint on a wash of the same tint (alpha 0.18):
// the base of the context percent capsule and the model chip. 16 points
// high, the text 6 points inside; an empty chip is clear and takes no room.
#include <string>

#include "app/widgets/TextCapsule.h"

namespace gp {

class TintedChip : public TextCapsule {
 public:
  static constexpr double kHeight = 16;
  static constexpr double kPad = 6;
  static constexpr double kWashAlpha = 0.18;

  bool isEmpty() const { return TextCapsule::isEmpty(); }

 protected:
  TintedChip();
  // Shows `text` in `tint` on its wash; an empty text shows nothing.
  void showTinted(const std::string& text, const DynamicColor& tint);
};

}  // namespace gp
