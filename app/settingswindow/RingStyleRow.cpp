/*
 * Shows one status beside a style pop-up and passes clicks and picks to its owner through two
 * callbacks. It writes no setting itself, and reads the pop-up's starting choice from the settings
 * in the constructor. The tint is painted in updateLayer(), so setHighlighted() only stores the
 * flag and asks for a display.
 */
#include "app/settingswindow/RingStyleRow.h"

#include <string>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/EnumChoices.h"
#include "app/settingswindow/StatusColorPalettes.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kRowSideInset = Theme::inset - 8;  // the card's inset, less the row's own
constexpr double kRowDot = 10;
constexpr double kNameGap = 10;

}  // namespace

RingStyleRow::RingStyleRow(WidgetContext& ctx, SessionStatus status)
    : ctx_(ctx), status_(status), dot_(std::make_shared<StatusDot>(ctx, kRowDot, true)),
      name_(std::make_shared<Label>(statuscolors::statusName(status, ctx.settings()))),
      popup_(std::make_shared<PopUpButton>(choices::caseTitles<AppSettings::RingStyle>(ctx.settings()))) {
  const AppSettings& s = ctx.settings();
  const std::string word(statusWord(status));
  setFlipped(true);
  setIdentifier(word);
  layer()->name = "styleRow." + word;
  layer()->cornerRadius = 7;
  dot_->apply(status);
  name_->setFont(Theme::rounded(13, FontWeight::Medium));
  name_->setTextColor(colors::kLabel);
  name_->setIdentifier(word);
  name_->layer()->name = "statusName";
  name_->addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    // Looked up at each click, because the owner sets it after the row is built; while it is unset
    // a click does nothing.
    if (onNameClicked) onNameClicked();
  }));
  popup_->layer()->name = "popup";
  // Chosen by title, since titles are what the pop-up was filled with.
  popup_->selectItem(std::string_view(choices::caseTitle(s.ringStyle(status), s)));
  popup_->setAction([this](Control& c) {  // the pop-up lives inside the row
    auto& p = static_cast<PopUpButton&>(c);
    if (p.selectedItem() && onStylePicked) onStylePicked(p.titleOfSelectedItem());
  });
  addSubview(dot_);
  addSubview(name_);
  addSubview(popup_);
}

void RingStyleRow::setHighlighted(bool on) {
  // The card calls this on every row whenever the edited status may have changed; rows that keep
  // their state skip the redraw.
  if (highlighted_ == on) return;
  highlighted_ = on;
  setNeedsDisplay();
}

void RingStyleRow::layout() {
  View::layout();
  const Size size = bounds().size;
  const double mid = size.height / 2;
  dot_->setFrame(Rect::make(kRowSideInset, mid - kRowDot / 2, kRowDot, kRowDot));
  const Size p = popup_->intrinsicContentSize();
  // The pop-up has a fixed width and stands at the right edge, so the pop-ups of equally wide rows
  // line up.
  const double popX = size.width - kRowSideInset - kPopUpWidth;
  popup_->setFrame(Rect::make(popX, mid - p.height / 2, kPopUpWidth, p.height));
  const Size n = name_->intrinsicContentSize();
  const double nameX = dot_->frame().maxX() + kNameGap;
  // The name gives way to the pop-up: starting at 30 with the pop-up at 200, it gets at most 200 -
  // 8 - 30 = 162 points, and none when there is no room.
  name_->setFrame(Rect::make(nameX, mid - n.height / 2, std::max(0.0, std::min(n.width, popX - 8 - nameX)), n.height));
}

void RingStyleRow::updateLayer() {
  layer()->backgroundColor =
      highlighted_ ? resolve(Status::accent(status_, ctx_.settings())).withAlpha(0.1) : Color::clear();
}

}  // namespace gp
