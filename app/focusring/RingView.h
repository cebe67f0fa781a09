#pragma once
// The view that draws a focus ring: one of the animated ring styles around
// the rectangle that lies `margin` inside its bounds, optionally a quiet
// steady outline under it (for rings that stay up), and optionally the
// caption that names the session (project, task and badge, in the user's
// caption style). The one-shot ring panel, the always-on rings, the toasts'
// tile ring and the settings preview all show one.
//
// A ring view is built once, by its one initialiser, and never reconfigured:
// an owner that needs another size, style, accent or caption builds a new
// view and puts it in place of the old one. Its layers and animations are
// made in the initialiser and start at that media time; the view has no
// timer and never redraws. Displaying only writes the accent (and the
// badge's colours) for the view's appearance, so a switch between light and
// dark recolours a running ring without restarting it.
//
// Building one:
//
//   auto ring = std::make_shared<RingView>(ctx, RingView::Setup{
//       .frame = Rect::ofSize(panelSize),   // the ring lies `margin` inside
//       .margin = 24,                       // the toasts' tile ring uses 14
//       .accent = Status::accent(status, ctx.settings()),
//       .style = ctx.settings().ringStyle(status),
//       .caption = {"glimmerpod", "Fix the ring", mode}});
//   window->setContentView(ring);
//   ... take it away after ring->lifetime() seconds.
//
// Layers, by name: "ring", "wave0".."wave3", "steady" (RingStyleLayers.h);
// the caption's "caption" and its parts (RingCaptionLayers.h).
#include <optional>
#include <string>

#include "app/focusring/RingCaption.h"
#include "app/focusring/RingCaptionLayout.h"
#include "app/focusring/RingPaints.h"
#include "app/settings/AppSettings.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace gp {

class WidgetContext;

class RingView final : public View {
 public:
  using RingStyle = AppSettings::RingStyle;

  struct Setup {
    // The view's frame; the ring is drawn `margin` inside its bounds, the
    // margin holds the glow, the waves and the caption.
    Rect frame;
    double margin = 24;
    DynamicColor accent;
    RingStyle style = RingStyle::breath;  // `off` draws the breath
    // A ring that stays: a steady outline under the style's one-shot
    // animation, and an infinite lifetime.
    bool persistent = false;
    // The caption, shown when captions are on (the caption style is not
    // hidden) and either text is set.
    RingCaption caption;
    bool drawRing = true;          // false: the caption alone
    bool suppressCaption = false;  // true: the ring alone
    // Where a pill caption goes: above the ring unless the screen ends there.
    CaptionPlace captionPlace = CaptionPlace::above;
  };

  // The title bar's height and the close button's size and inset from the
  // ring rectangle's right edge.
  static constexpr double kTitlebarHeight = 32;
  static constexpr double kCloseSize = 22;
  static constexpr double kCloseInset = 5;

  // The one way to build a ring view. Reads the caption style and the
  // badges' colours from the context's settings, and "now" from its clock.
  RingView(WidgetContext& ctx, const Setup& setup);

  // Seconds the one-shot animation runs (its last frame is invisible):
  // infinite for a persistent view.
  double lifetime() const { return lifetime_; }
  const std::optional<BadgeMode>& icon() const { return icon_; }

  // How long a non-persistent view of that style lives.
  static double lifetimeFor(RingStyle style);
  // Whether a caption with these texts gets the title bar, and so a ring
  // shown with it a close button.
  static bool hasTitlebar(const AppSettings& settings, const RingCaption& caption);

  void updateLayer() override;

 private:
  double lifetime_;
  std::optional<BadgeMode> icon_;
  RingPaints paints_;
};

}  // namespace gp
