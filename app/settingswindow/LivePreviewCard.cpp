/*
 * Feeds made-up sessions to real list cells and redraws them as the settings change. A settings
 * notification reaches render(), which takes the rows from ordered(), hands one to each cell and,
 * when the notification carried a key, asks the overlay to ring the part concerned.
 * heightForWidth() and layout() both go through rowsTop(), so the height told to the page and the
 * frames set later agree on whether the hint wraps.
 */
#include "app/settingswindow/LivePreviewCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/CardLabel.h"
#include "app/settingswindow/PreviewSessions.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {
namespace {

constexpr double kSide = 12;
constexpr double kRowsSide = 4;
constexpr double kTitleTop = 10;
constexpr double kHintGap = 8;  // between the title and the hint beside it
constexpr double kRowsGap = 8;  // between a wrapped hint and the rows

}  // namespace

LivePreviewCard::LivePreviewCard(WidgetContext& ctx)
    : ctx_(ctx), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      rowsBox_(std::make_shared<View>()), overlay_(std::make_shared<PreviewFlashOverlay>(ctx)) {
  const AppSettings& s = ctx.settings();
  setFlipped(true);
  setIdentifier("livePreview");
  layer()->name = "livePreviewCard";
  title_ = cardLabel(L(s, "预览 · 你的列表会长这样", "Preview · how your list will look"),
                 Theme::rounded(11.5, FontWeight::Semibold), colors::kSecondaryLabel, "title");
  // Never cut: beside the title where it fits, else wrapped below it.
  hint_ = wrappingCardLabel(L(s, "改下面任意一项，这里实时变", "Change anything below — this updates live"),
                            Theme::font(10.5), colors::kTertiaryLabel, "hint");
  rowsBox_->setFlipped(true);
  rowsBox_->layer()->name = "previewRows";
  // Three cells match the three rows of previewsessions::all() and the 3 * kRowHeight given to the
  // rows box in layout(); change them together.
  for (int i = 0; i < 3; ++i) {
    auto cell = std::make_shared<ChildCell>(ctx, "preview-child");
    cells_.push_back(cell);
    rowsBox_->addSubview(cell);
  }
  // Added back to front: the glass lies under everything and the overlay comes last, so a ring is
  // drawn over the rows.
  addSubview(card_);
  addSubview(title_);
  addSubview(hint_);
  addSubview(rowsBox_);
  addSubview(overlay_);
  render(std::nullopt);
}

void LivePreviewCard::startObserving() {
  // Changes made while nothing was observed were missed, so the rows are drawn afresh before
  // listening again.
  render(std::nullopt);
  if (observer_.isActive()) return;
  observer_ = ctx_.settings().notificationCenter().observe(
      std::string(AppSettings::didChange), weak_.bind([](LivePreviewCard& self, const Notification& n) {
        // A notification without a display key leaves this empty: the rows are still drawn again,
        // but nothing flashes.
        std::optional<AppSettings::DisplayKey> key;
        if (const auto* k = n.objectAs<AppSettings::DisplayKey>()) key = *k;
        self.render(key);
      }));
}

void LivePreviewCard::stopObserving() { observer_.remove(); }

std::vector<SessionRow> LivePreviewCard::ordered() const {
  const AppSettings& s = ctx_.settings();
  std::vector<SessionRow> rows = previewsessions::all(s);
  if (s.sortMode() != AppSettings::SortMode::status) return rows;
  const std::vector<SessionStatus> order = s.statusDisplayOrder();
  // With the order needs, working, done, a needs row ranks 0 and a done row 2; a bucket not in the
  // list ranks 3, the list's size.
  auto rank = [&order](const SessionRow& r) {
    const auto it = std::find(order.begin(), order.end(), Status::bucket(r.status));
    return static_cast<std::size_t>(it - order.begin());  // unlisted statuses after every listed one
  };
  // Stable, so rows of equal rank keep the order of the sample list.
  std::stable_sort(rows.begin(), rows.end(), [&](const SessionRow& a, const SessionRow& b) { return rank(a) < rank(b); });
  return rows;
}

void LivePreviewCard::render(std::optional<AppSettings::DisplayKey> changed) {
  const std::vector<SessionRow> rows = ordered();
  for (std::size_t i = 0; i < cells_.size() && i < rows.size(); ++i) {
    cells_[i]->configure(rows[i], i == 0, i + 1 == rows.size(), false, true);
  }
  if (!changed) return;
  // New content can move or resize a cell's parts, and both the size test below and the ring's
  // rectangle read their frames, so layout must be settled first.
  layoutSubtreeIfNeeded();
  for (const auto& cell : cells_) {
    // A hidden part (a row without a step keeps its empty, hidden label)
    // shows nothing to flash around.
    View* part = cell->previewFlashTarget(*changed);
    if (part && !part->isHiddenOrHasHiddenAncestor() && part->bounds().width() > 1 && part->bounds().height() > 1) {
      overlay_->flash(*part, kFlashRadius);
      return;
    }
  }
  overlay_->flash(*rowsBox_, Theme::group(ctx_.settings()));
}

// A title 150 points wide and a hint of 190 need 12 + 150 + 8 + 190 + 12 = 372 points of card; at
// 371 the hint wraps.
bool LivePreviewCard::hintBesideTitle(double width) const {
  const double oneLine = measureText(hint_->text(), hint_->font()).size.width;
  return oneLine <= width - 2 * kSide - title_->intrinsicContentSize().width - kHintGap;
}

// For a wrapped hint, a title 14 high puts the hint at 10 + 14 + 2 = 26; a hint 13 high then puts
// the rows at 26 + 13 + 8 = 47. The rows never start above kRowsTop.
double LivePreviewCard::rowsTop(double width) const {
  if (hintBesideTitle(width)) return kRowsTop;
  const double hintTop = kTitleTop + title_->intrinsicContentSize().height + 2;
  return std::max(kRowsTop, hintTop + hint_->heightForWidth(std::max(0.0, width - 2 * kSide)) + kRowsGap);
}

// The card grows by as much as the rows move down: rows at 47 instead of 34 make it 204 + 13 = 217
// high.
double LivePreviewCard::heightForWidth(double width) const { return rowsTop(width) + kHeight - kRowsTop; }

void LivePreviewCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  card_->setFrame(bounds());
  const Size t = title_->intrinsicContentSize();
  title_->setFrame(Rect::make(kSide, kTitleTop, std::max(0.0, std::min(t.width, w - 2 * kSide)), t.height));
  if (hintBesideTitle(w)) {
    // Measured the same way as in hintBesideTitle(), so the width set here is the one that was
    // found to fit. The title's frame must already be set, as the hint is centred on it.
    const double hintW = measureText(hint_->text(), hint_->font()).size.width;
    const double hintH = hint_->heightForWidth(hintW);
    hint_->setFrame(Rect::make(w - kSide - hintW, title_->frame().midY() - hintH / 2, hintW, hintH));
  } else {
    const double inner = std::max(0.0, w - 2 * kSide);
    hint_->setFrame(Rect::make(kSide, title_->frame().maxY() + 2, inner, hint_->heightForWidth(inner)));
  }
  // Set before the cells, which take their width from this frame.
  rowsBox_->setFrame(Rect::make(kRowsSide, rowsTop(w), std::max(0.0, w - 2 * kRowsSide), 3 * kRowHeight));
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i]->setFrame(Rect::make(0, static_cast<double>(i) * kRowHeight, rowsBox_->frame().width(), kRowHeight));
  }
  overlay_->setFrame(bounds());
}

}  // namespace gp
