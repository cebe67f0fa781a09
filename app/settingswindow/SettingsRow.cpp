/*
 * Lays a settings row out from the right: the controls take their widths first, and the title and
 * note share the room left of them. heightForWidth and layout use the same width and height
 * helpers, so the height reported for a width matches the frames set at that width. A change to
 * the vertical spacing in one has to be made in the other.
 */
#include "app/settingswindow/SettingsRow.h"

#include <algorithm>
#include <cmath>

#include "app/settings/Theme.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/SystemColors.h"

namespace gp {

SettingsRow::SettingsRow(WidgetContext& ctx, std::string title, std::string note, Shape shape)
    : shape_(std::move(shape)), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      title_(std::make_shared<WrappingLabel>(std::move(title))) {
  layer()->name = "settingsRow";
  card_->layer()->name = "card";
  title_->layer()->name = "rowTitle";
  title_->setFont(Theme::rounded(14, FontWeight::Semibold));
  title_->setTextColor(colors::kLabel);
  // Titles and notes are never cut: a long one wraps and the row grows.
  note_ = std::make_shared<WrappingLabel>(std::move(note));
  note_->layer()->name = "rowNote";
  note_->setFont(Theme::font(11.5));
  note_->setTextColor(colors::kSecondaryLabel);
  addSubview(card_);
  addSubview(title_);
  addSubview(note_);
  for (const RowControl& c : shape_.controls) addSubview(c.view);
}

std::vector<double> SettingsRow::controlWidths() const {
  std::vector<double> out;
  for (const RowControl& c : shape_.controls) {
    // A negative intrinsic width counts as 0.
    out.push_back(c.width > 0 ? c.width : std::max(0.0, c.view->intrinsicContentSize().width));
  }
  return out;
}

// Walks from the rightmost control to the left, ignoring the last one's spacingAfter. For a width
// of 400 and controls 60 (spacingAfter 8) and 40 wide, the result is 400 - 40 - 68 = 292, less the
// inset.
double SettingsRow::controlsLeft(double width) const {
  double x = width - Theme::inset;
  const std::vector<double> widths = controlWidths();
  for (std::size_t i = widths.size(); i-- > 0;) x -= widths[i] + (i + 1 < widths.size() ? shape_.controls[i].spacingAfter : 0);
  return x;
}

double SettingsRow::noteWidth(double width) const {
  const double gap = shape_.controls.empty() ? 0 : (shape_.wrapsNote ? kWrappedNoteTrailing : shape_.textGap);
  return std::max(0.0, controlsLeft(width) - gap - Theme::inset);
}

double SettingsRow::noteHeight(double width) const {
  return note_->heightForWidth(noteWidth(width));
}

double SettingsRow::titleHeight(double width) const { return title_->heightForWidth(noteWidth(width)); }

// With a title 17 high and a note 14 high, a plain row sums to 10 + 17 + 2 + 14 + 11 = 54 and is
// raised to 58; a note wrapped to 28 gives 68. A wrapsNote row has no such minimum.
double SettingsRow::heightForWidth(double width) const {
  const double title = titleHeight(width);
  if (shape_.wrapsNote) return kTitleTop + title + kWrappedNoteGap + noteHeight(width) + kWrappedNoteBottom;
  // A note that fits one line keeps the row at its usual height.
  return std::max(kHeight, kTitleTop + title + kNoteGap + noteHeight(width) + kWrappedNoteBottom);
}

void SettingsRow::layout() {
  PageBlock::layout();
  const Size size = bounds().size;
  card_->setFrame(bounds());

  // Controls from the right, each centred vertically.
  const std::vector<double> widths = controlWidths();
  // Repeats the walk of controlsLeft, so the two must stay in step or the texts could run into the
  // controls.
  double x = size.width - Theme::inset;
  for (std::size_t i = widths.size(); i-- > 0;) {
    if (i + 1 < widths.size()) x -= shape_.controls[i].spacingAfter;
    x -= widths[i];
    View& v = *shape_.controls[i].view;
    const double h = std::max(0.0, v.intrinsicContentSize().height);
    v.setFrame(Rect::make(x, std::round((size.height - h) / 2), widths[i], h));
  }

  const double textRoom = noteWidth(size.width);
  const double titleH = titleHeight(size.width);
  title_->setFrame(Rect::make(Theme::inset, kTitleTop, textRoom, titleH));
  if (shape_.wrapsNote) {
    const double top = kTitleTop + titleH + kWrappedNoteGap;
    note_->setFrame(Rect::make(Theme::inset, top, textRoom, std::max(0.0, size.height - kWrappedNoteBottom - top)));
  } else {
    note_->setFrame(Rect::make(Theme::inset, kTitleTop + titleH + kNoteGap, textRoom, noteHeight(size.width)));
  }
}

void SettingsRow::showProblem(std::string text) {
  note_->setText(std::move(text));
  note_->setTextColor(colors::kOrange);
  setNeedsLayout();
  // The new text can change the row's height, which the row cannot settle alone, so its parent has
  // to lay out again too.
  if (View* page = superview()) page->setNeedsLayout();
}

}  // namespace gp
