#pragma once
// A ring display that draws nothing: it records what would be shown, moved,
// redrawn, hidden, re-ordered and pulsed, and can log each step. The program
// uses it where there is no display to draw on; tests use it to see what the
// service decided. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/focusring/RingDisplay.h"

namespace gp {

class SystemLog;

class RecordingRingDisplay final : public RingDisplay {
 public:
  // With a log, every step also writes a "GP ring:" line.
  explicit RecordingRingDisplay(SystemLog* log = nullptr) : log_(log) {}

  void setCloseHandler(std::function<void()> onClose) override { onClose_ = std::move(onClose); }
  void show(const RingPresentation& ring) override;
  void settle(bool visible) override;
  void hide() override;
  bool isShown() const override { return current_.has_value(); }
  void orderAbove(std::uint32_t windowNumber) override;
  void moveTo(const ScreenRect& ringRect) override;
  void redraw(const RingPresentation& ring) override;
  void setVisible(bool visible) override;
  void addOverlay(std::int32_t shell, const ScreenRect& ringRect, const RingLook& look,
                  bool visible) override;
  void frameOverlay(std::int32_t shell, const ScreenRect& ringRect,
                    const std::optional<RingLook>& look) override;
  void redrawOverlay(std::int32_t shell, const RingLook& look) override;
  void removeOverlay(std::int32_t shell) override;
  void setOverlayVisible(std::int32_t shell, bool visible) override;

  // The ring shown now, if any, as last moved or redrawn.
  const std::optional<RingPresentation>& current() const { return current_; }
  // Every ring shown, in order.
  const std::vector<RingPresentation>& shown() const { return shown_; }
  // Every ring drawn anew in place of the shown one, in order.
  const std::vector<RingPresentation>& redrawn() const { return redrawn_; }
  // Every move, in order.
  const std::vector<ScreenRect>& moves() const { return moves_; }
  std::size_t hides() const { return hides_; }
  // Whether the shown ring is visible (settled visible, not hidden since).
  bool visible() const { return visible_; }
  std::size_t settles() const { return settles_; }
  // The window of every re-ordering, in order.
  const std::vector<std::uint32_t>& orderings() const { return orderings_; }
  // The always-on rings up now, by shell.
  struct Overlay {
    ScreenRect ringRect;
    RingLook look;
    bool visible = false;
    int builds = 1;  // content built: at creation, then at every redraw or re-frame with a look
    int moves = 0;   // re-framed without new content
  };
  const std::map<std::int32_t, Overlay>& overlays() const { return overlays_; }
  // Every always-on ring taken away, in order.
  const std::vector<std::int32_t>& removedOverlays() const { return removedOverlays_; }
  // A click on the shown ring's close button.
  void clickClose() {
    if (current_ && current_->closeButton && onClose_) onClose_();
  }

 private:
  SystemLog* log_;
  std::function<void()> onClose_;
  std::optional<RingPresentation> current_;
  std::vector<RingPresentation> shown_;
  std::vector<RingPresentation> redrawn_;
  std::vector<ScreenRect> moves_;
  std::size_t hides_ = 0;
  std::size_t settles_ = 0;
  bool visible_ = false;
  std::vector<std::uint32_t> orderings_;
  std::map<std::int32_t, Overlay> overlays_;
  std::vector<std::int32_t> removedOverlays_;
};

}  // namespace gp
