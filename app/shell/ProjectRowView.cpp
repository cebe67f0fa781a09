/*
 * Draws one project of the recent list as two lines of text beside a folder icon, and turns clicks
 * into callbacks that carry the row's path. The constructor builds the subviews once; later
 * changes of state go through applyVisibility(), which decides what is shown, while layout() gives
 * hidden views frames as well. Hovering swaps the pin mark and the badge or time for two buttons.
 * A problem message takes the path's place until its timer ends.
 */
#include "app/shell/ProjectRowView.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/shell/FolderIcon.h"
#include "app/shell/HomePath.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/FontCatalog.h"
#include "platform/ui/Event.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

namespace {
constexpr double kIconX = 10, kTextX = kIconX + FolderIcon::kSize + 10, kTextInset = 9, kTrail = 12;
constexpr double kPinTrail = 14, kDeleteTrail = 10, kButtonGap = 6, kTextGap = 8, kDot = 6, kDotGap = 4;

std::shared_ptr<Label> label(const FontDescriptor& font, const DynamicColor& color, TruncationMode truncation,
                             const char* name) {
  auto l = std::make_shared<Label>();
  l->setFont(font);
  l->setTextColor(color);
  l->setTruncation(truncation);
  l->layer()->name = name;
  return l;
}
}  // namespace

// A long name is cut at its end but a long path in its middle, which keeps both its start and its
// last folder in sight.
ProjectRowView::ProjectRowView(WidgetContext& ctx, const ProjectHistoryEntry& entry, bool open, std::string time,
                               const std::string& home)
    : ctx_(ctx), path_(entry.path), isOpen_(open), pinned_(entry.pinned), icon_(std::make_shared<FolderIcon>()),
      nameLabel_(label(Theme::font(13, FontWeight::Semibold), colors::kLabel, TruncationMode::Tail, "name")),
      pathLabel_(label(Theme::font(11), colors::kSecondaryLabel, TruncationMode::Middle, "path")),
      timeLabel_(label(Theme::font(11), colors::kTertiaryLabel, TruncationMode::Tail, "time")),
      openLabel_(label(Theme::font(11, FontWeight::Medium), Status::accent(SessionStatus::done, ctx.settings()),
                       TruncationMode::Tail, "openText")),
      problemLabel_(label(Theme::font(11, FontWeight::Medium), Status::accent(SessionStatus::needs, ctx.settings()),
                          TruncationMode::Tail, "problem")),
      openBadge_(std::make_shared<View>()), openDot_(std::make_shared<View>()),
      pinIndicator_(std::make_shared<SymbolView>("pin.fill", 9, FontWeight::Semibold, colors::kSecondaryLabel)) {
  setFlipped(true);
  layer()->name = "projectRow";
  layer()->cornerRadius = Theme::chip(ctx.settings());
  layer()->cornerCurve = CornerCurve::Continuous;
  const AppSettings& s = ctx.settings();
  icon_->layer()->name = "icon";
  const std::string name(files::baseName(path_));
  // A path without a last component, such as the root folder, is shown whole instead of leaving
  // the name blank.
  nameLabel_->setText(name.empty() ? path_ : name);
  pathLabel_->setText(abbreviateHome(path_, home));
  timeLabel_->setText(std::move(time));
  openBadge_->layer()->name = "openBadge";
  openBadge_->setFlipped(true);
  openDot_->layer()->name = "openDot";
  openDot_->layer()->cornerRadius = kDot / 2;
  openLabel_->setText(L(s, "已打开", "Open"));
  openBadge_->addSubview(openDot_);
  openBadge_->addSubview(openLabel_);
  pinIndicator_->layer()->name = "pinIndicator";
  // The symbol and tip tell what a click will do, not the present state: a pinned row offers the
  // slashed pin.
  pinButton_ = std::make_shared<GlassButton>(ctx, pinned_ ? "pin.slash" : "pin", [this](Control&) { pinClicked(); });
  pinButton_->setToolTip(pinned_ ? L(s, "取消置顶", "Unpin") : L(s, "置顶", "Pin"));
  pinButton_->layer()->name = "pinButton";
  deleteButton_ = std::make_shared<GlassButton>(ctx, "xmark", [this](Control&) { deleteClicked(); });
  deleteButton_->setToolTip(L(s, "从历史中移除", "Remove from history"));
  deleteButton_->layer()->name = "deleteButton";
  problemLabel_->setHidden(true);
  for (const auto& v : std::initializer_list<std::shared_ptr<View>>{icon_, nameLabel_, pathLabel_, timeLabel_,
                                                                     openBadge_, pinIndicator_, pinButton_,
                                                                     deleteButton_, problemLabel_})
    addSubview(v);
  applyVisibility();
  // The empty rectangle is not used: with kInVisibleRect the area follows the view's visible part,
  // so resizing the row needs no new one.
  addTrackingArea(std::make_shared<TrackingArea>(
      Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
}

// Must run after any change to hovering_ or the problem label. A pinned, open row shows the pin
// mark and the badge; under the pointer it shows the two buttons instead, and its path stays
// unless a problem covers it.
void ProjectRowView::applyVisibility() {
  const bool problem = showsProblem();
  pinButton_->setHidden(!hovering_);
  deleteButton_->setHidden(!hovering_);
  pinIndicator_->setHidden(hovering_ || !pinned_);
  pathLabel_->setHidden(problem);
  openBadge_->setHidden(hovering_ || !isOpen_ || problem);
  timeLabel_->setHidden(hovering_ || isOpen_ || timeLabel_->text().empty() || problem);
}

void ProjectRowView::layout() {
  View::layout();
  const Size size = bounds().size;
  const double w = size.width, h = size.height;
  const double b = GlassButton::kSize;
  deleteButton_->setFrame(Rect::make(w - kDeleteTrail - b, (h - b) / 2, b, b));
  pinButton_->setFrame(Rect::make(deleteButton_->frame().minX() - kButtonGap - b, (h - b) / 2, b, b));
  icon_->setFrame(Rect::make(kIconX, (h - FolderIcon::kSize) / 2, FolderIcon::kSize, FolderIcon::kSize));

  // Each line stands on a baseline of its own font's: a name or a path in
  // another script is drawn in a fallback font whose taller line would move
  // a label held by its top or bottom edge.
  // (An empty text measures one line of the label's own font.)
  const FontMetrics nameFont = FontCatalog::installed().metrics(nameLabel_->font());
  const TextMetrics nameLine = measureText("", nameLabel_->font()), pathLine = measureText("", pathLabel_->font());
  // The name hangs from the top and the path stands on the bottom, so extra height goes between
  // them. With h = 50 and 3 points below the path's baseline, that baseline is at 50 - 9 - 3 = 38.
  const double nameBaseline = kTextInset + nameLine.firstBaseline;
  const double pathBaseline = h - kTextInset - pathLine.lastBaselineFromBottom;
  auto onBaseline = [](Label& l, double x, double baseline, double width) {
    const Size s = l.intrinsicContentSize();
    l.setFrame(Rect::make(x, baseline - l.firstBaselineOffsetFromTop(), width, s.height));
  };

  const Size name = nameLabel_->intrinsicContentSize();
  // Ends before the pin button even while that is hidden, so the name keeps its width when the
  // pointer enters.
  onBaseline(*nameLabel_, kTextX, nameBaseline,
             std::clamp(name.width, 0.0, std::max(0.0, pinButton_->frame().minX() - kTextGap - kTextX)));
  const Size pin = pinIndicator_->intrinsicContentSize();
  // Centred on the name's capitals, half their height above the baseline.
  pinIndicator_->setFrame(Rect::make(w - kPinTrail - pin.width, nameBaseline - nameFont.capHeight / 2 - pin.height / 2,
                                     pin.width, pin.height));

  const Size time = timeLabel_->intrinsicContentSize();
  // An empty label still has a measured size; counting it as 0 lets the path run to 20 points from
  // the row's end. The time's frame must be set before the path's, which reads it.
  const double timeWidth = timeLabel_->text().empty() ? 0 : time.width;
  onBaseline(*timeLabel_, w - kTrail - timeWidth, pathBaseline, timeWidth);
  const Size path = pathLabel_->intrinsicContentSize();
  onBaseline(*pathLabel_, kTextX, pathBaseline,
             std::clamp(path.width, 0.0, std::max(0.0, timeLabel_->frame().minX() - kTextGap - kTextX)));

  // The badge's words on the path's baseline, its dot on the middle of
  // their small letters.
  const Size open = openLabel_->intrinsicContentSize();
  const double badgeWidth = kDot + kDotGap + open.width;
  const double openTop = pathBaseline - openLabel_->firstBaselineOffsetFromTop();
  openBadge_->setFrame(Rect::make(w - kTrail - badgeWidth, openTop, badgeWidth, open.height));
  openLabel_->setFrame(Rect::make(kDot + kDotGap, 0, open.width, open.height));
  // In the badge's own coordinates: a baseline at 11 and small letters 6 high put the dot's middle
  // at 8 and its top at 5.
  const double dotMid = openLabel_->firstBaselineOffsetFromTop() - FontCatalog::installed().metrics(openLabel_->font()).xHeight / 2;
  openDot_->setFrame(Rect::make(0, dotMid - kDot / 2, kDot, kDot));

  // On the path's line, as far as the buttons (or the row's end).
  const Size problem = problemLabel_->intrinsicContentSize();
  // The one frame here that depends on hovering_: the message gives way to the buttons while they
  // show.
  const double problemEnd = hovering_ ? pinButton_->frame().minX() - kTextGap : w - kTrail;
  onBaseline(*problemLabel_, kTextX, pathBaseline, std::clamp(problem.width, 0.0, std::max(0.0, problemEnd - kTextX)));
}

void ProjectRowView::updateLayer() {
  const AppSettings& s = ctx_.settings();
  // The hover fill is chosen here, so a change of hovering_ needs setNeedsDisplay() to be seen.
  layer()->backgroundColor = hovering_ ? resolve(Theme::cardFillHover(s)) : Color::clear();
  openDot_->layer()->backgroundColor = resolve(Status::accent(SessionStatus::done, s));
}

void ProjectRowView::mouseEntered(const Event&) {
  hovering_ = true;
  applyVisibility();
  setNeedsDisplay();
  // Without a message no frame depends on the pointer, so the layout pass is spared.
  if (showsProblem()) setNeedsLayout();
}

void ProjectRowView::mouseExited(const Event&) {
  hovering_ = false;
  applyVisibility();
  setNeedsDisplay();
  if (showsProblem()) setNeedsLayout();
}

void ProjectRowView::mouseUp(const Event& e) {
  // A press released outside the row opens nothing.
  if (bounds().contains(convertPointFrom(e.locationInHost, nullptr)) && onOpen) onOpen(path_);
}

void ProjectRowView::pinClicked() {
  // Hands over the wanted state, the opposite of the present one; pinned_ itself is left as it is.
  if (onPin) onPin(path_, !pinned_);
}

void ProjectRowView::deleteClicked() {
  if (onDelete) onDelete(path_);
}

}  // namespace gp
