#pragma once
// What the main window asks of the view behind one of its tabs. The window
// shows one tab at a time: it says when a pane comes into view and when it
// leaves (a pane does no work while out of view), hands it the latest quota
// snapshot after every session refresh, and sizes its view to the tab's
// area, at least minimumSize().
#include <optional>

#include "app/core/model/UsageSnapshot.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class View;

class TabPane {
 public:
  virtual ~TabPane() = default;

  virtual View& paneView() = 0;
  // The tab came into view: the pane brings itself up to date.
  virtual void paneDidAppear() = 0;
  virtual void paneDidDisappear() = 0;
  // After every session refresh, with the last quota snapshot the window
  // holds (none before the first); a pane out of view only remembers it.
  virtual void refresh(const std::optional<UsageSnapshot>& usage) = 0;
  virtual Size minimumSize() const = 0;
};

}  // namespace gp
