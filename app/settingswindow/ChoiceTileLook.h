#pragma once
// The look of a choice on a Settings card (a palette, the Custom area, a
// theme): the accent wash and a stronger accent edge when it is the one in
// use, the card fill and a hairline otherwise. Set on the tile's layer for
// the appearance it shows in.
#include "app/settings/AppSettings.h"
#include "platform/ui/View.h"

namespace gp {

void paintChoiceTile(View& tile, bool selected, const AppSettings& s);

}  // namespace gp
