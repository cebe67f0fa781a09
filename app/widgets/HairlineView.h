#pragma once
// A plain view filled with the theme's hairline colour (the divider colour
// when asked), used as a separator; its owner sizes it.
#include "app/settings/AppSettings.h"
#include "app/settings/Theme.h"
#include "platform/ui/View.h"

namespace gp {

class HairlineView : public View {
 public:
  explicit HairlineView(const AppSettings& settings, bool divider = false) {
    layer()->name = "hairline";
    setBackgroundColor(divider ? Theme::divider(settings) : Theme::hairline(settings));
  }
};

}  // namespace gp
