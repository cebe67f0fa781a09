/*
 * Draws a row of segments and turns clicks into selection. Each segment carries its own selected
 * flag, while selectedSegment_ names the current one or is -1; the tracking mode decides how the
 * two relate. A press only records the segment, and the release changes the selection and sends
 * the action. Both hit testing and drawing take their geometry from widths(), so what is clicked
 * is what is seen.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

#include "platform/graphics/TextLayer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {
constexpr double kLabelPadding = 10;
constexpr double kImagePadding = 8;
constexpr double kMinimumWidth = 24;
}  // namespace

SegmentedControl::SegmentedControl() : drawing_(Layer::create()) {
  drawing_->name = "segments";
  // Index 0 puts the drawing behind any other sublayers.
  layer()->insertSublayer(drawing_, 0);
}

SegmentedControl::SegmentedControl(const std::vector<std::string>& labels, SegmentTracking mode)
    : SegmentedControl() {
  mode_ = mode;
  for (const auto& l : labels) segments_.push_back({AttributedString::sanitizeUtf8(l)});
  changed();
}

// For changes that can alter a segment's width. Changes of state alone need just the redraw.
void SegmentedControl::changed() {
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void SegmentedControl::setImage(std::shared_ptr<const Image> image, int segment) {
  if (!valid(segment)) return;
  segments_[segment].image = std::move(image);
  changed();
}

void SegmentedControl::setSegmentEnabled(bool enabled, int segment) {
  if (!valid(segment)) return;
  segments_[segment].enabled = enabled;
  setNeedsDisplay();
}

void SegmentedControl::setTag(int tag, int segment) {
  if (valid(segment)) segments_[segment].tag = tag;
}

void SegmentedControl::setTrackingMode(SegmentTracking mode) {
  mode_ = mode;
  if (mode == SegmentTracking::SelectOne) {
    // At most one stays selected: the current one.
    for (int i = 0; i < segmentCount(); ++i) segments_[i].selected = i == selectedSegment_ && segments_[i].selected;
  } else if (mode == SegmentTracking::Momentary) {
    for (auto& s : segments_) s.selected = false;
    selectedSegment_ = -1;
  }
  setNeedsDisplay();
}

// An invalid index means no current segment. SelectOne then clears every flag, while SelectAny
// keeps the flags it has and only adds to them. Momentary records the index without setting a
// flag.
void SegmentedControl::setSelectedSegment(int segment) {
  if (!valid(segment)) segment = -1;
  if (mode_ == SegmentTracking::SelectOne)
    for (int i = 0; i < segmentCount(); ++i) segments_[i].selected = i == segment;
  else if (mode_ == SegmentTracking::SelectAny && segment >= 0)
    segments_[segment].selected = true;
  selectedSegment_ = segment;
  setNeedsDisplay();
}

bool SegmentedControl::isSelected(int segment) const { return valid(segment) && segments_[segment].selected; }

void SegmentedControl::setSelected(bool selected, int segment) {
  if (!valid(segment) || mode_ == SegmentTracking::Momentary) return;
  if (mode_ == SegmentTracking::SelectOne) {
    if (selected) {
      setSelectedSegment(segment);
    } else if (segment == selectedSegment_) {
      segments_[segment].selected = false;
      selectedSegment_ = -1;
      setNeedsDisplay();
    }
    return;
  }
  segments_[segment].selected = selected;
  // Turning a segment off leaves the current index where it was, so in SelectAny the flags, not
  // that index, tell what is on.
  if (selected) selectedSegment_ = segment;
  setNeedsDisplay();
}

// The widest of the minimum, the padded label and the padded image with its label. A 30-point
// label needs 50; with a 16-point image it needs 16 + 34 + 16 = 66.
double SegmentedControl::contentWidth(const Segment& s) const {
  double w = kMinimumWidth;
  if (!s.label.empty()) w = std::max(w, measureText(s.label, font()).size.width + 2 * kLabelPadding);
  if (s.image && !s.image->isEmpty()) {
    double both = s.label.empty() ? 0 : measureText(s.label, font()).size.width + 4;
    w = std::max(w, s.image->size().width + both + 2 * kImagePadding);
  }
  return w;
}

// With bounds 200 wide, one segment fixed at 60 and two needing 40 and 50, the total is 150. The
// spare 50 gives each flexible one 25, making 65 and 75. When room is short nothing shrinks, and
// the last segments run past the bounds.
std::vector<double> SegmentedControl::widths() const {
  std::vector<double> w;
  double total = 0;
  int flexible = 0;
  for (const auto& s : segments_) {
    w.push_back(s.width > 0 ? s.width : contentWidth(s));
    total += w.back();
    if (s.width <= 0) ++flexible;
  }
  // Extra room is shared equally by the segments without a fixed width.
  double extra = bounds().size.width - total;
  if (extra > 0 && flexible > 0)
    for (size_t i = 0; i < w.size(); ++i)
      if (segments_[i].width <= 0) w[i] += extra / flexible;
  return w;
}

Rect SegmentedControl::frameOfSegment(int segment) const {
  if (!valid(segment)) return {};
  auto w = widths();
  double x = bounds().minX();
  for (int i = 0; i < segment; ++i) x += w[i];
  return Rect::make(x, bounds().minY(), w[segment], bounds().size.height);
}

int SegmentedControl::segmentAt(Point local) const {
  for (int i = 0; i < segmentCount(); ++i)
    if (frameOfSegment(i).contains(local)) return i;
  return -1;
}

Size SegmentedControl::intrinsicContentSize() const {
  double w = 0;
  for (const auto& s : segments_) w += s.width > 0 ? s.width : contentWidth(s);
  return {w, kHeight};
}

void SegmentedControl::mouseDown(const Event& e) {
  if (!isEnabled()) return;
  int i = segmentAt(convertPointFrom(e.locationInHost, nullptr));
  // A disabled segment counts as no press, so its release does nothing.
  pressed_ = valid(i) && segments_[i].enabled ? i : -1;
  setHighlighted(pressed_ >= 0);
}

void SegmentedControl::mouseUp(const Event& e) {
  // The press is cleared before anything else, so the highlight ends even when the release lands
  // elsewhere. The click counts only if it ends on the segment where it began.
  int i = pressed_;
  pressed_ = -1;
  setHighlighted(false);
  if (i < 0 || segmentAt(convertPointFrom(e.locationInHost, nullptr)) != i) return;
  switch (mode_) {
    case SegmentTracking::SelectOne: setSelectedSegment(i); break;
    case SegmentTracking::SelectAny:
      segments_[i].selected = !segments_[i].selected;
      selectedSegment_ = i;
      setNeedsDisplay();
      break;
    case SegmentTracking::Momentary: selectedSegment_ = i; break;
  }
  // Sent after the selection is updated, so the receiver can read which segment was clicked. A
  // momentary control forgets it only afterwards, for the same reason.
  sendAction();
  if (mode_ == SegmentTracking::Momentary) {
    selectedSegment_ = -1;
    setNeedsDisplay();
  }
}

void SegmentedControl::stateChanged() { setNeedsDisplay(); }

void SegmentedControl::updateLayer() {
  // The layers are built anew on each update; without this, old segments would pile up beneath the
  // new ones.
  drawing_->removeAllSublayers();
  Rect b = bounds();
  drawing_->setFrame(b);
  // Gives the drawing the control's own coordinates, so segment frames can be used without
  // conversion.
  drawing_->bounds.origin = b.origin;
  drawing_->cornerRadius = 6;
  drawing_->borderWidth = 1;
  drawing_->borderColor = resolve(colors::kControlBorder);
  drawing_->backgroundColor = resolve(colors::kControlTrack);
  for (int i = 0; i < segmentCount(); ++i) {
    const Segment& s = segments_[i];
    Rect f = frameOfSegment(i);
    bool on = s.selected || (i == pressed_);
    auto cell = Layer::create();
    cell->name = "segment";
    cell->setFrame(f.insetBy(1, 1));
    cell->cornerRadius = 5;
    cell->backgroundColor = on ? resolve(i == pressed_ ? colors::kControlPressed : colors::kSelectedControl)
                               : Color::clear();
    bool enabled = isEnabled() && s.enabled;
    cell->opacity = enabled ? 1 : 0.5;
    drawing_->addSublayer(cell);
    double lineHeight = measureText(s.label, font()).size.height;
    double textWidth = s.label.empty() ? 0 : measureText(s.label, font()).size.width;
    double imageWidth = s.image && !s.image->isEmpty() ? s.image->size().width : 0;
    double gap = textWidth > 0 && imageWidth > 0 ? 4 : 0;
    // Centres image, gap and label as one group. With 16 + 4 + 30 points around a middle of 100,
    // the image starts at 75 and the label at 95.
    double x = f.midX() - (imageWidth + gap + textWidth) / 2;
    if (imageWidth > 0) {
      auto img = Layer::create();
      img->name = "image";
      img->contents = s.image;
      img->contentsScale = s.image->scale();
      img->contentsGravity = ContentsGravity::ResizeAspect;
      img->setFrame(Rect::make(x, f.midY() - s.image->size().height / 2, imageWidth, s.image->size().height));
      img->opacity = enabled ? 1 : 0.5;
      drawing_->addSublayer(img);
    }
    if (textWidth > 0) {
      auto text = TextLayer::create();
      text->name = "label";
      text->string = s.label;
      text->font = font();
      text->truncationMode = TruncationMode::Tail;
      text->foregroundColor = resolve(enabled ? colors::kLabel : colors::kDisabledControlText);
      // A label wider than its segment is cut to the padded width and truncated at its end.
      double w = std::min(textWidth, std::max(0.0, f.width() - 2 * kLabelPadding));
      text->setFrame(Rect::make(std::max(x + imageWidth + gap, f.minX() + kLabelPadding), f.midY() - lineHeight / 2, w, lineHeight));
      drawing_->addSublayer(text);
    }
    // The line sits on the segment's left edge, so the first has none. It is left out beside a
    // selected segment, whose filled cell already marks the border.
    if (i > 0 && !on && !segments_[i - 1].selected) {
      auto sep = Layer::create();
      sep->name = "separator";
      sep->setFrame(Rect::make(f.minX(), f.minY() + 5, 1, std::max(0.0, f.height() - 10)));
      sep->backgroundColor = resolve(colors::kSeparator);
      drawing_->addSublayer(sep);
    }
  }
}

}  // namespace gp
