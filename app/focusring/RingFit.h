#pragma once
// The ring around a window on the screen that shows it (screen coordinates,
// y up): a window that reaches the screen's edges (maximised, full screen)
// gets its ring drawn a few points inside them, where the whole line shows,
// and the caption pill goes above the ring only when the work area has room
// for it there, else below the ring, else just inside its top edge. Pure.
#include "app/focusring/RingCaptionLayout.h"
#include "platform/system/ScreenGeometry.h"

namespace gp::ringfit {

// How far inside the screen's edges a ring line is kept.
inline constexpr double kScreenInset = 4;

// The ring rectangle, cut to `screen` inset by kScreenInset wherever it
// reaches past that; unchanged when it lies inside or misses the screen.
ScreenRect insideScreen(const ScreenRect& ring, const ScreenRect& screen);

// Where the pill caption of `ring` goes within the work area.
CaptionPlace captionPlace(const ScreenRect& ring, const ScreenRect& workArea);

}  // namespace gp::ringfit
