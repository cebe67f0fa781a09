/*
 * Writes fill and border straight to the tile's layer as resolved colours, so it has to run again
 * whenever the selection, settings or appearance changes.
 */
#include "app/settingswindow/ChoiceTileLook.h"

#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

void paintChoiceTile(View& tile, bool selected, const AppSettings& s) {
  Layer& l = *tile.layer();
  l.backgroundColor = tile.resolve(selected ? colors::kControlAccent.withAlpha(0.1) : Theme::cardFill(s));
  l.borderWidth = selected ? 1.5 : 1;
  l.borderColor = tile.resolve(selected ? colors::kControlAccent.withAlpha(0.8) : Theme::hairline(s));
}

}  // namespace gp
