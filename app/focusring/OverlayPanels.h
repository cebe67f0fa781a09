#pragma once
// The always-on rings on screen: one floating, click-through panel per shell
// holding a persistent ring view without caption. New panels, and panels
// shown again after a hide, fade in over 0.15 s (setRingPanelVisible);
// leaving ones fade out over 0.2 s. Unlike the one-shot ring they
// do not join every Space. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "app/focusring/FadingPanels.h"
#include "app/focusring/RingLook.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

class Application;
class RingPanel;
class RingView;
class WidgetContext;

class OverlayPanels {
 public:
  static constexpr double kFadeIn = 0.15;
  static constexpr double kFadeOut = 0.2;

  // Both must outlive the panels.
  OverlayPanels(Application& app, WidgetContext& widgets);
  ~OverlayPanels();
  OverlayPanels(const OverlayPanels&) = delete;
  OverlayPanels& operator=(const OverlayPanels&) = delete;

  void add(std::int32_t shell, const ScreenRect& ringRect, const RingLook& look, bool visible);
  void frame(std::int32_t shell, const ScreenRect& ringRect, const std::optional<RingLook>& look);
  void redraw(std::int32_t shell, const RingLook& look);
  void remove(std::int32_t shell);
  void setVisible(std::int32_t shell, bool visible);

  RingPanel* panel(std::int32_t shell) const;
  std::size_t count() const { return panels_.size(); }
  std::size_t fading() const { return fading_.size(); }

 private:
  std::shared_ptr<RingView> makeView(const RingLook& look, double width, double height) const;

  Application& app_;
  WidgetContext& widgets_;
  std::map<std::int32_t, std::shared_ptr<RingPanel>> panels_;
  FadingPanels fading_;
};

}  // namespace gp
