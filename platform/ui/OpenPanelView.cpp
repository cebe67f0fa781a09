#include "platform/ui/OpenPanelView.h"

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/OpenPanel.h"

namespace gp {

namespace {
constexpr DynamicColor kText{Color::white(0.1), Color::white(0.92)};
constexpr DynamicColor kButton{Color::white(1), Color::white(0.35)};
}  // namespace

OpenPanelView::OpenPanelView(OpenPanel& panel) : panel_(panel) {
  setDrawsContent(true);
  setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
}

Rect OpenPanelView::cancelButtonRect() const { return Rect::make(bounds().size.width - 100, 16, 84, 28); }

void OpenPanelView::mouseUp(const Event& e) {
  if (cancelButtonRect().contains(convertPointFrom(e.locationInHost, nullptr))) panel_.cancel();
}

void OpenPanelView::draw(Painter& painter, const Rect&) {
  TextLayoutOptions options;
  options.width = bounds().size.width - 32;
  std::string text = panel_.message.empty() ? panel_.prompt : panel_.message;
  TextLayout message(text, {FontDescriptor::system(13), resolve(kText)}, options);
  painter.drawText(message, {16, bounds().size.height - 16 - message.size().height});
  Rect r = cancelButtonRect();
  painter.fill(Path::roundedRect(r, 6), resolve(kButton));
  TextLayout title("Cancel", {FontDescriptor::system(13), resolve(kText)});
  painter.drawText(title, {r.midX() - title.size().width / 2, r.midY() - title.size().height / 2});
}

}  // namespace gp
