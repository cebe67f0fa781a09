/*
 * Sets up a panel that gives the popover something to hang from: what could be seen or clicked is
 * switched off, while its level and collection behaviour keep it present on every Space.
 */
#include "app/shell/PopoverAnchor.h"

#include <memory>

#include "app/shell/PopoverPlacement.h"
#include "platform/ui/View.h"

namespace gp {

PopoverAnchor::PopoverAnchor(Application& app)
    : Panel(app,
            Rect::make(0, 0, popoverplacement::kAnchorWidth, popoverplacement::kAnchorHeight),
            windowstyle::kBorderless | windowstyle::kNonactivatingPanel) {
  setFloatingPanel(true);
  setHidesOnDeactivate(false);
  setOpaque(false);
  setBackgroundColor(DynamicColor::fixed(Color::clear()));
  setHasShadow(false);
  setIgnoresMouseEvents(true);
  setLevel(windowlevel::kStatusBar);
  setCollectionBehavior(collection::kCanJoinAllSpaces | collection::kStationary | collection::kIgnoresCycle |
                        collection::kFullScreenAuxiliary);
  // The popover is shown relative to a view, so even this undrawn panel needs one.
  setContentView(std::make_shared<View>(
      Rect::make(0, 0, popoverplacement::kAnchorWidth, popoverplacement::kAnchorHeight)));
}

}  // namespace gp
