#pragma once
// A card of the Settings page that lives in one of the page's named slots
// (the hidden sessions, jump priority, theme chooser, live preview, status
// colours, caption and ring styles). The pane places its view across the
// column at the height it asks for, and tells it when the tab comes into
// view and leaves (a card runs its timers, observers and previews only in
// view), which part of it is scrolled into sight, when a setting changed
// while in view, and when the highlights master switch changed. Main thread
// only.
#include <functional>

#include "platform/graphics/Geometry.h"

namespace gp {

class View;

class SettingsCard {
 public:
  virtual ~SettingsCard() = default;

  virtual View& cardView() = 0;
  virtual double heightForWidth(double width) const = 0;

  virtual void cardDidAppear() {}
  virtual void cardDidDisappear() {}
  // "AppSettingsDidChange" while the tab is in view.
  virtual void settingsDidChange() {}
  virtual void highlightsDidChange(bool /*enabled*/) {}
  // The part of the card in sight, in its own coordinates (empty: none),
  // each time scrolling, the tab coming or going or the page's layout moves
  // it: a preview plays only while it can be seen.
  virtual void cardSightDidChange(const Rect& /*shown*/) {}

  // Set by the slot: a card whose height changed (a section folded or
  // unfolded) calls it so the page is placed again.
  std::function<void()> heightDidChange;
};

}  // namespace gp
