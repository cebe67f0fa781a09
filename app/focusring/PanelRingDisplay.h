#pragma once
// The ring display of the program: the one-shot ring as a RingPanel holding
// a RingView, and, when the caption is a title bar, a RingCloseButtonPanel
// over the bar's glyph. Panels are the UI floor's, so the ring shows on
// whichever desktop the application runs on (the simulated one, X11).
//
// A shown ring appears transparent and ordered in; settle() pins it to the
// Space shown then and fades it in over 0.12 s, as setVisible() does when
// it shows a hidden ring again (setRingPanelVisible). hide() takes the close
// button away at once and fades the ring panel out over 0.15 s before
// ordering it out; a ring shown meanwhile gets panels of its own. Main
// thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/focusring/FadingPanels.h"
#include "app/focusring/OverlayPanels.h"
#include "app/focusring/RingCaptionLayout.h"
#include "app/focusring/RingDisplay.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class Application;
class RingCloseButtonPanel;
class RingPanel;
class RingView;
class WidgetContext;

class PanelRingDisplay final : public RingDisplay {
 public:
  static constexpr double kFadeIn = 0.12;
  static constexpr double kFadeOut = 0.15;

  // Both must outlive the display. `giveBackMemory` runs once a ring has
  // faded out and nothing else of it is shown: its canvases, megabytes at a
  // large ring, are freed then, and the heap keeps freed blocks for frames.
  PanelRingDisplay(Application& app, WidgetContext& widgets, std::function<void()> giveBackMemory = {});
  ~PanelRingDisplay() override;
  PanelRingDisplay(const PanelRingDisplay&) = delete;
  PanelRingDisplay& operator=(const PanelRingDisplay&) = delete;

  void setCloseHandler(std::function<void()> onClose) override { onClose_ = std::move(onClose); }
  void show(const RingPresentation& ring) override;
  void settle(bool visible) override;
  void hide() override;
  bool isShown() const override { return panel_ != nullptr; }
  void orderAbove(std::uint32_t windowNumber) override;
  void moveTo(const ScreenRect& ringRect) override;
  void redraw(const RingPresentation& ring) override;
  void setVisible(bool visible) override;
  void addOverlay(std::int32_t shell, const ScreenRect& ringRect, const RingLook& look, bool visible) override {
    overlays_.add(shell, ringRect, look, visible);
  }
  void frameOverlay(std::int32_t shell, const ScreenRect& ringRect, const std::optional<RingLook>& look) override {
    overlays_.frame(shell, ringRect, look);
  }
  void redrawOverlay(std::int32_t shell, const RingLook& look) override { overlays_.redraw(shell, look); }
  void removeOverlay(std::int32_t shell) override { overlays_.remove(shell); }
  void setOverlayVisible(std::int32_t shell, bool visible) override { overlays_.setVisible(shell, visible); }

  // The panels shown now, for tests and pictures.
  RingPanel* ringPanel() const { return panel_.get(); }
  RingCloseButtonPanel* closeButtonPanel() const { return close_.get(); }
  RingView* ringView() const;
  RingPanel* overlayPanel(std::int32_t shell) const { return overlays_.panel(shell); }
  // Panels still fading out.
  std::size_t fadingPanels() const { return fading_.size(); }

  // The panel's frame for a ring rectangle, and the close button's.
  static Rect panelFrame(const ScreenRect& ringRect);
  static Rect closeButtonFrame(const ScreenRect& ringRect);

 private:
  // The ring rectangle as drawn on its screen, and where its caption goes.
  struct Fitted {
    ScreenRect rect;
    CaptionPlace place = CaptionPlace::above;
  };
  Fitted fit(const ScreenRect& ringRect) const;
  std::shared_ptr<RingView> makeView(const RingPresentation& ring, Size size, CaptionPlace place) const;
  void attachCloseButton(const ScreenRect& ringRect);
  void dropClosePanel();

  Application& app_;
  WidgetContext& widgets_;
  std::function<void()> onClose_;
  std::function<void()> giveBackMemory_;
  std::shared_ptr<RingPanel> panel_;
  std::shared_ptr<RingCloseButtonPanel> close_;
  FadingPanels fading_;
  OverlayPanels overlays_;
  WeakPtrFactory<PanelRingDisplay> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
