/*
 * Draws a status item's image and title and turns mouse events into either the item's menu or the
 * button's action. With a menu set, a press of either button opens it and releases are ignored.
 * Without one, press and release track the highlight and send the action for the event types in
 * sendOn_. Changes of content are passed to the item, which may have the bar laid out again.
 */
#include "platform/ui/StatusBarButton.h"

#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/StatusItem.h"

namespace gp {

namespace {
constexpr DynamicColor kTitleColor{Color::white(0.1), Color::white(0.95)};
constexpr DynamicColor kBarHighlight{Color::white(0, 0.12), Color::white(1, 0.2)};

TextStyle titleStyle(Color color) {
  TextStyle style;
  style.font = FontDescriptor::system(13);
  style.color = color;
  return style;
}
}  // namespace

StatusBarButton::StatusBarButton(StatusItem& item) : item_(item) {
  setDrawsContent(true);
  setIdentifier("statusItem.button");
}

void StatusBarButton::setTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
  // Comes after title_ is stored, because the item measures the button again in this call.
  item_.buttonDidChange();
}

void StatusBarButton::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
  item_.buttonDidChange();
}

void StatusBarButton::setHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  setNeedsDisplay();
}

// An image 16 wide and a title measuring 30.2 give 12 + 16 + 4 + 31 = 63. The title is rounded up
// to whole points, and its colour plays no part in the measuring. No height is asked for.
Size StatusBarButton::intrinsicContentSize() const {
  double w = 2 * kHorizontalPadding;
  if (image_) w += image_->size().width;
  if (!title_.empty()) {
    if (image_) w += kImageTitleGap;
    w += std::ceil(TextLayout(title_, titleStyle({})).size().width);
  }
  return {w, kNoIntrinsicMetric};
}

void StatusBarButton::performClick() {
  if (item_.menu()) {
    item_.popUpMenu();
    return;
  }
  send();
}

void StatusBarButton::send() {
  if (action_) action_(*this);
}

void StatusBarButton::press(const Event& e) {
  setHighlighted(true);
  // Sends on the press only when the mask names this down event; the default mask waits for the
  // left button's release.
  if (sendOn_ & maskOf(e.type)) send();
}

void StatusBarButton::release(const Event& e) {
  setHighlighted(false);
  // Letting go outside the button cancels the click, though the highlight has already been
  // cleared.
  if (!bounds().contains(convertPointFrom(e.locationInHost, nullptr))) return;
  if (sendOn_ & maskOf(e.type)) send();
}

void StatusBarButton::mouseDown(const Event& e) {
  // A menu opens on the press and the action is not sent.
  if (item_.menu()) {
    item_.popUpMenu();
    return;
  }
  press(e);
}

void StatusBarButton::mouseUp(const Event& e) {
  if (item_.menu()) return;
  release(e);
}

void StatusBarButton::rightMouseDown(const Event& e) {
  if (item_.menu()) {
    item_.popUpMenu();
    return;
  }
  press(e);
}

void StatusBarButton::rightMouseUp(const Event& e) {
  if (item_.menu()) return;
  release(e);
}

void StatusBarButton::draw(Painter& painter, const Rect&) {
  Rect b = bounds();
  if (highlighted_) painter.fill(Path::roundedRect(b.insetBy(1, 2), 4), resolve(kBarHighlight));
  double x = kHorizontalPadding;
  if (image_) {
    // The image keeps its own size and is centred in the height, not scaled to fit.
    Size s = image_->size();
    painter.drawImage(*image_, Rect::make(x, (b.size.height - s.height) / 2, s.width, s.height));
    x += s.width + kImageTitleGap;
  }
  if (!title_.empty()) {
    TextLayout text(title_, titleStyle(resolve(kTitleColor)));
    painter.drawText(text, {x, (b.size.height - text.size().height) / 2});
  }
}

}  // namespace gp
