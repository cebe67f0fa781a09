/*
 * Draws a small square box with a symbol, a stroked badge or a turning spinner, depending on a
 * card state. configure only stores the state and asks for a redraw; updateLayer then derives
 * colours, paths and visibility from cardLook, so the state is the one input to change. The three
 * sublayers live as long as the box and are shown or hidden, not rebuilt.
 */
#include "installer/window/BadgeBox.h"

#include <numbers>

#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/SymbolCatalog.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewHost.h"

namespace gp::installer {

namespace {

// Starts hidden with a clear fill, so nothing shows before the first updateLayer and only the line
// is painted after it.
std::shared_ptr<ShapeLayer> strokeLayer(const char* name, double width) {
  auto shape = ShapeLayer::create();
  shape->name = name;
  shape->fillColor = Color::clear();
  shape->lineWidth = width;
  shape->lineCap = LineCap::Round;
  shape->lineJoin = LineJoin::Round;
  shape->hidden = true;
  return shape;
}

}  // namespace

BadgeBox::BadgeBox(std::string symbol, DynamicColor tint)
    : symbol_(std::move(symbol)), tint_(tint), symbolLayer_(Layer::create()),
      shape_(strokeLayer("shape", 1.9)), spinner_(strokeLayer("spinner", 1.7)) {
  layer()->name = "box";
  symbolLayer_->name = "symbol";
  symbolLayer_->contentsGravity = ContentsGravity::ResizeAspect;
  spinner_->strokeColor = Color::white(1);
  spinner_->strokeEnd = kSpinnerEnd;
  layer()->addSublayer(symbolLayer_);
  layer()->addSublayer(shape_);
  layer()->addSublayer(spinner_);
  setTranslatesAutoresizingMaskIntoConstraints(false);
  LayoutConstraint::activate({widthAnchor().equalTo(kSide), heightAnchor().equalTo(kSide)});
}

void BadgeBox::configure(CardState state) {
  state_ = state;
  setNeedsDisplay();
}

void BadgeBox::drawSymbol(const CardLook& look) {
  const Rect box = bounds();
  symbolLayer_->setFrame(Rect::make(box.midX() - kSymbolSide / 2, box.midY() - kSymbolSide / 2, kSymbolSide,
                                    kSymbolSide));
  // Frame and visibility are set ahead of the early return below, since they can change while tint
  // and scale stay the same.
  symbolLayer_->hidden = !look.showsSymbol;
  const Color tint = resolve(tint_);
  const double scale = backingScale();
  // The image depends on the resolved tint and the backing scale, so it is rendered again only
  // when one of them differs from the last drawing.
  if (tint == drawnTint_ && scale == drawnScale_) return;
  drawnTint_ = tint;
  drawnScale_ = scale;
  // An unknown symbol leaves the box empty.
  auto image = SymbolCatalog::standard().image(symbol_, {kSymbolPoints, FontWeight::Semibold}, scale, tint);
  symbolLayer_->contents = image ? std::make_shared<const Image>(std::move(*image)) : nullptr;
  symbolLayer_->contentsScale = scale;
}

void BadgeBox::updateLayer() {
  const CardLook look = cardLook(state_);
  layer()->cornerRadius = 8;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  layer()->backgroundColor = resolve(look.boxFill);
  layer()->borderColor = resolve(look.boxBorder);
  drawSymbol(look);

  const Rect box = bounds();
  shape_->setFrame(box);
  shape_->path = badgePath(look.badge, box.size);
  shape_->strokeColor = resolve(look.badgeStroke);
  // The spinner has a layer of its own, so this one hides for it as well as for no badge.
  shape_->hidden = look.badge == Badge::none || look.badge == Badge::spinner;

  spinner_->setFrame(box);
  spinner_->path = spinnerPath(box.size);
  spinner_->hidden = look.badge != Badge::spinner;
  DisplayCycle* cycle = host() ? host()->displayCycle() : nullptr;
  // Without a display cycle there is nothing to run the animation, so it is removed as for a
  // finished step. The check for an existing animation below keeps a redraw from restarting the
  // turn midway.
  if (look.badge != Badge::spinner || !cycle) {
    spinner_->removeAnimation(kSpinKey);
  } else if (!spinner_->animation(kSpinKey)) {
    // Clockwise on screen, about the box's centre, for as long as the step runs.
    BasicAnimation spin = BasicAnimation::fromTo(keypath::kTransformRotation, 0.0, -2 * std::numbers::pi, kTurn);
    spin.repeatCount = kRepeatForever;
    // Constant speed makes the end of one turn run into the start of the next without a visible
    // pause.
    spin.timingFunction = TimingFunction::linear();
    cycle->transactions().addAnimation(spinner_, spin, kSpinKey);
  }
}

}  // namespace gp::installer
