/*
 * Lays out an alert of fixed width from copies of its texts and button titles, and reports the
 * answer to the application. The constructor measures the texts to find the height, places the
 * buttons along the bottom, then installs an AlertView as the content. That view asks buttonAt()
 * what was hit and calls press(), which stops the modal session once.
 */
#include "platform/ui/AlertWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace gp {

namespace {
constexpr double kGap = 8;

double textHeight(const std::string& text, const TextStyle& style, double width) {
  if (text.empty()) return 0;
  TextLayoutOptions options;
  options.width = width;
  return std::ceil(TextLayout(text, style, options).size().height);
}

// The fonts must match those in AlertView::draw, or the measured height won't fit the drawn text;
// the colours play no part in measuring.
TextStyle messageStyle() { return {FontDescriptor::system(13, FontWeight::Bold), Color::white(0.1)}; }
TextStyle informativeStyle() { return {FontDescriptor::system(11), Color::white(0.2)}; }
TextStyle buttonStyle() { return {FontDescriptor::system(13), Color::white(0.1)}; }
}  // namespace

AlertWindow::AlertWindow(Application& app, const Alert& alert)
    : Panel(app, Rect::make(0, 0, kWidth, 100), windowstyle::kTitled),
      message_(alert.messageText()),
      informative_(alert.informativeText()),
      buttons_(alert.buttons()) {
  setLevel(windowlevel::kModalPanel);
  setHidesOnDeactivate(false);
  double textWidth = kWidth - 2 * kPadding;
  messageHeight_ = textHeight(message_, messageStyle(), textWidth);
  informativeHeight_ = textHeight(informative_, informativeStyle(), textWidth);
  // Texts 16 and 28 high give 20 + 16 + 8 + 28 + 20 + 28 + 20 = 140.
  double height = kPadding + messageHeight_ + (informativeHeight_ > 0 ? kGap + informativeHeight_ : 0) + kPadding +
                  kButtonHeight + kPadding;
  setContentSize({kWidth, height});
  // The first button sits at the right edge, the others leftwards.
  double right = kWidth - kPadding;
  for (const auto& title : buttons_) {
    // A title 70 wide gives a 98 wide button, one 40 wide gets the minimum of 80. Two 80 wide
    // buttons span 320 to 400 and 228 to 308.
    double w = std::max(kMinButtonWidth, std::ceil(TextLayout(title, buttonStyle()).size().width) + 28);
    buttonRects_.push_back(Rect::make(right - w, kPadding, w, kButtonHeight));
    right -= w + kButtonSpacing;
  }
  view_ = std::make_shared<AlertView>(*this);
  setContentView(view_);
  makeFirstResponder(view_.get());
}

Rect AlertWindow::buttonRect(int index) const {
  if (index < 0 || index >= static_cast<int>(buttonRects_.size())) return {};
  return buttonRects_[index];
}

int AlertWindow::buttonAt(Point p) const {
  for (int i = 0; i < static_cast<int>(buttonRects_.size()); ++i)
    if (buttonRects_[i].contains(p)) return i;
  return -1;
}

bool AlertWindow::press(int index) {
  // A second press while the session is still ending is refused, so the first answer stands.
  if (index < 0 || index >= static_cast<int>(buttons_.size()) || pressed_ >= 0) return false;
  pressed_ = index;
  application().stopModal(modalresponse::kAlertFirstButton + index);
  return true;
}

void AlertWindow::setHighlightedButton(int index) {
  if (index == highlighted_) return;
  highlighted_ = index;
  view_->setNeedsDisplay();
}

}  // namespace gp
