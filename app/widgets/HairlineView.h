#pragma once
// A plain view filled with the theme's hairline colour, used as a
// separator; its owner sizes it.
#include "app/settings/AppSettings.h"
#include "app/settings/Theme.h"
#include "platform/ui/View.h"

namespace gp {

class HairlineView : public View {
 public:
  explicit HairlineView(const AppSettings& settings) { setBackgroundColor(Theme::hairline(settings)); }
};

}  // namespace gp
