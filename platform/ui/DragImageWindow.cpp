/*
 * Builds the see-through, click-through panel that carries a dragged image, and returns it by
 * animating the window's frame.
 */
#include "platform/ui/DragImageWindow.h"

#include "platform/ui/ImageView.h"

namespace gp {

DragImageWindow::DragImageWindow(Application& app, std::shared_ptr<const Image> image, const Rect& frame)
    : Panel(app, Rect::ofSize(frame.size), windowstyle::kBorderless | windowstyle::kNonactivatingPanel) {
  setLevel(windowlevel::kPopUpMenu + 1);  // above menus and pickers alike
  setOpaque(false);
  setBackgroundColor(DynamicColor::fixed(Color::clear()));
  setHasShadow(true);
  setIgnoresMouseEvents(true);
  setHidesOnDeactivate(false);
  setAlphaValue(kAlpha);
  auto view = std::make_shared<ImageView>(std::move(image));
  view->setImageScaling(ImageScaling::AxesIndependently);
  view->layer()->name = "dragImage";
  setContentView(view);
  // The panel was built from the size alone, so it takes its place on screen here, before
  // orderFront() shows it.
  setFrame(frame);
  orderFront();
}

void DragImageWindow::slideBack(const Rect& frame, std::function<void()> done) {
  animateFrame(frame, TransitionTiming{kSlideBack, TimingFunction::easeOut()}, std::move(done));
}

}  // namespace gp
