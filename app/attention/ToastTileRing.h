#pragma once
// The animated status ring around a toast's icon tile: it plays the ring
// style the user chose for the status, pauses 0.4 s and plays again for as
// long as the toast shows. With the toast highlight off, or the style "off",
// there is no ring and nothing pending. The ring itself comes from a maker
// (the focus ring's ring view in the app), which also says how long one pass
// lasts. A status change only marks the view: the first pass starts in the
// display pass, once the tile ring has its laid-out bounds. Where the
// application shows no animation frames (headless) only that pass plays.
// Main thread only.
#include <functional>
#include <memory>

#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/View.h"

namespace gp {

// One pass of a ring over `bounds` (the tile ring's own), inset by `margin`.
struct TileRingPass {
  std::shared_ptr<View> view;
  double lifetime = 0;  // seconds it plays
};
using TileRingMaker = std::function<TileRingPass(const Rect& bounds, double margin, const DynamicColor& accent,
                                                 AppSettings::RingStyle style)>;

class ToastTileRing : public View {
 public:
  static constexpr double kMargin = 14;       // the ring reaches that far past the tile
  static constexpr double kReplayPause = 0.4;

  // Without a maker no ring is drawn.
  ToastTileRing(WidgetContext& ctx, TileRingMaker maker);
  ~ToastTileRing() override;

  // Shows the status's ring from the start, at the next display pass.
  void configure(SessionStatus status);
  void replay();
  void refresh() { replay(); }
  void stop();
  void updateLayer() override;

  bool isPlaying() const { return ring_ != nullptr; }
  bool replayPending() const { return replayTimer_.isValid(); }
  SessionStatus status() const { return status_; }

 private:
  WidgetContext& ctx_;
  TileRingMaker maker_;
  std::shared_ptr<View> ring_;
  LoopHandle replayTimer_;
  SessionStatus status_ = SessionStatus::needs;
  bool configured_ = false;  // configure() asked for a pass the display pass has not started
  WeakPtrFactory<ToastTileRing> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
