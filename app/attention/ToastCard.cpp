/*
 * Assembles a toast's views and lays them out. The constructor stacks an opaque base, the surface
 * with its tile, ring, texts and pill, and for a closable toast a button on top; constrain() then
 * ties them together. Tile and pill get the request's status here, but the ring does not: whoever
 * creates the card must configure the ring once the card is in its window. Later status changes go
 * through showStatus(), which updates all three.
 */
#include "app/attention/ToastCard.h"

#include "app/attention/ToastCloseButton.h"
#include "app/attention/ToastIconTile.h"
#include "app/attention/ToastSlots.h"
#include "app/attention/ToastSurfaceView.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/LogoBadge.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/Surfaces.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

// Makes a one-line label that gives way when space is short: its low horizontal compression
// resistance lets a long text be cut at its tail instead of pushing its neighbours aside.
std::shared_ptr<Label> textLabel(const char* name, const std::string& text, const FontDescriptor& font,
                                 const DynamicColor& color) {
  auto label = std::make_shared<Label>(text);
  label->layer()->name = name;
  label->setFont(font);
  label->setTextColor(color);
  label->setTruncation(TruncationMode::Tail);
  label->setMaximumNumberOfLines(1);
  label->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  return label;
}

}  // namespace

// The order of addSubview() calls is the stacking order, so the base must come first and the ring
// after the tile it surrounds. Base and surface follow the card's bounds through autoresizing,
// while the other views turn that off because constrain() places them.
ToastCard::ToastCard(WidgetContext& ctx, const ToastRequest& request, bool closable, TileRingMaker ringMaker)
    : View(Rect::make(0, 0, toastslots::kWidth, toastslots::kHeight)), ctx_(ctx) {
  layer()->name = "toast";
  const AutoresizingMask fill = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
  auto base = std::make_shared<OpaquePane>(ctx.settings(), kRadius);
  base->layer()->name = "base";
  base->setFrame(bounds());
  base->setAutoresizingMask(fill);
  addSubview(base);
  surface_ = std::make_shared<ToastSurfaceView>(ctx, bounds(), kRadius);
  surface_->setAutoresizingMask(fill);
  addSubview(surface_);

  tile_ = std::make_shared<ToastIconTile>(ctx);
  tile_->setTranslatesAutoresizingMaskIntoConstraints(false);
  surface_->addSubview(tile_);
  badge_ = std::make_shared<LogoBadge>(ctx);
  badge_->setTranslatesAutoresizingMaskIntoConstraints(false);
  badge_->configure(request.icon);
  tile_->addSubview(badge_);
  ring_ = std::make_shared<ToastTileRing>(ctx, std::move(ringMaker));
  ring_->setTranslatesAutoresizingMaskIntoConstraints(false);
  surface_->addSubview(ring_);

  title_ = textLabel("title", request.title, Theme::font(14.5, FontWeight::Semibold), colors::kLabel);
  subtitle_ = textLabel("subtitle", request.subtitle, Theme::font(12, FontWeight::Medium), colors::kSecondaryLabel);
  surface_->addSubview(title_);
  surface_->addSubview(subtitle_);
  pill_ = std::make_shared<CapsuleLabel>(ctx);
  pill_->layer()->name = "pill";
  pill_->setTranslatesAutoresizingMaskIntoConstraints(false);
  surface_->addSubview(pill_);

  // The button is a child of the card, not of the surface, so it lies above the surface and gets
  // the pointer first. It starts at alpha 0, at which its hitTest() declines clicks and the
  // surface beneath takes them.
  if (closable) {
    close_ = std::make_shared<ToastCloseButton>();
    close_->setTranslatesAutoresizingMaskIntoConstraints(false);
    close_->setAlpha(0);
    addSubview(close_);
    surface_->setCloseButton(close_);
  }
  constrain();
  tile_->configure(request.status);
  pill_->configure(request.status, Status::label(request.status, ctx.settings()));
}

// Horizontally the tile covers 15 to 55 (side 40), and the texts start 12 further on, at 67. On a
// card 356 wide the pill ends at 341, which is also the subtitle's limit, so the subtitle has at
// most 274 points. The title must stop 8 points before the pill, so a longer status label shortens
// the title. Vertically the texts hang on the surface's centre line, the title ending 1 point
// above it and the subtitle starting 3 below.
void ToastCard::constrain() {
  ToastSurfaceView& s = *surface_;
  std::vector<ConstraintPtr> c{
      tile_->leadingAnchor().equalTo(s.leadingAnchor(), 15),
      tile_->centerYAnchor().equalTo(s.centerYAnchor()),
      tile_->widthAnchor().equalTo(ToastIconTile::kSide),
      tile_->heightAnchor().equalTo(ToastIconTile::kSide),
      badge_->centerXAnchor().equalTo(tile_->centerXAnchor()),
      badge_->centerYAnchor().equalTo(tile_->centerYAnchor()),
      ring_->leadingAnchor().equalTo(tile_->leadingAnchor(), -ToastTileRing::kMargin),
      ring_->trailingAnchor().equalTo(tile_->trailingAnchor(), ToastTileRing::kMargin),
      ring_->topAnchor().equalTo(tile_->topAnchor(), -ToastTileRing::kMargin),
      ring_->bottomAnchor().equalTo(tile_->bottomAnchor(), ToastTileRing::kMargin),
      title_->leadingAnchor().equalTo(tile_->trailingAnchor(), 12),
      title_->bottomAnchor().equalTo(s.centerYAnchor(), -1),
      title_->trailingAnchor().lessThanOrEqualTo(pill_->leadingAnchor(), -8),
      subtitle_->leadingAnchor().equalTo(title_->leadingAnchor()),
      subtitle_->topAnchor().equalTo(s.centerYAnchor(), 3),
      subtitle_->trailingAnchor().lessThanOrEqualTo(s.trailingAnchor(), -15),
      pill_->trailingAnchor().equalTo(s.trailingAnchor(), -15),
      pill_->centerYAnchor().equalTo(title_->centerYAnchor()),
  };
  // close_ is null on a card that is not closable, so its constraints are added separately. They
  // refer to the card's own corner, the button's parent, and not to the surface.
  if (close_) {
    c.push_back(close_->leadingAnchor().equalTo(leadingAnchor(), 2));
    c.push_back(close_->topAnchor().equalTo(topAnchor(), 2));
    c.push_back(close_->widthAnchor().equalTo(ToastCloseButton::kSide));
    c.push_back(close_->heightAnchor().equalTo(ToastCloseButton::kSide));
  }
  LayoutConstraint::activate(c);
}

void ToastCard::showStatus(SessionStatus status) {
  pill_->configure(status, Status::label(status, ctx_.settings()));
  tile_->configure(status);
  ring_->configure(status);
}

}  // namespace gp
