#pragma once
// A coloured tag with a short text (an agent's type): a capsule fill, an
// optional 1-point border, the text `hPad` inside either end.
#include <optional>
#include <string>

#include "app/widgets/TextCapsule.h"

namespace gp {

class AgentTag : public TextCapsule {
 public:
  AgentTag(double fontSize, double height, double hPad);

  void configure(const std::string& text, const DynamicColor& textColor, const DynamicColor& fill,
                 std::optional<DynamicColor> border) {
    show(text, textColor, fill, border);
  }
};

}  // namespace gp
