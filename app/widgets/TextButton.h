#pragma once
// A borderless button that reads as a link: its title in the "working"
// accent, 12.5 points semibold, as wide as its text and never stretched.
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"

namespace gp {

class TextButton : public Button {
 public:
  static constexpr double kFontSize = 12.5;

  TextButton(WidgetContext& ctx, const std::string& title);
};

}  // namespace gp
