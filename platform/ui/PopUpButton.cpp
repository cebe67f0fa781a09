/*
 * Keeps a list of items and one selected index, and draws the selected title with a pair of
 * chevrons. A click copies the items into a request for the host, whose answer comes back through
 * pick(), which selects and then sends the action. selected_ is either -1 or a valid index into
 * items_, and methods that add or remove items have to keep it so. Changes only mark the button,
 * and updateLayer() later brings the layers up to date.
 */
#include "platform/ui/PopUpButton.h"

#include <algorithm>

#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
constexpr double kPopUpPadding = 8;       // before the title
constexpr double kArrowRoom = 22;    // the chevrons at the trailing end
constexpr double kHeight = 22;
}  // namespace

PopUpButton::PopUpButton() : backing_(Layer::create()), title_(TextLayer::create()), arrows_(ShapeLayer::create()) {
  backing_->name = "backing";
  title_->name = "title";
  arrows_->name = "arrows";
  layer()->insertSublayer(backing_, 0);
  layer()->insertSublayer(title_, 1);
  layer()->insertSublayer(arrows_, 2);
  setNeedsDisplay();
}

PopUpButton::PopUpButton(const std::vector<std::string>& titles) : PopUpButton() { addItems(titles); }

// For changes to the item list: the widest title sets the intrinsic width, so the size is
// invalidated as well as the drawing.
void PopUpButton::contentChanged() {
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void PopUpButton::addItem(std::string title) { insertItem(std::move(title), items_.size()); }

void PopUpButton::addItems(const std::vector<std::string>& titles) {
  for (const auto& t : titles) addItem(t);
}

void PopUpButton::addSeparator() {
  Item sep;
  sep.separator = true;
  sep.enabled = false;
  items_.push_back(std::move(sep));
  contentChanged();
}

void PopUpButton::insertItem(std::string title, size_t index) {
  index = std::min(index, items_.size());
  Item item;
  item.title = AttributedString::sanitizeUtf8(title);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  // Keeps the same item selected as it shifts: with item 1 selected, inserting at 0 or 1 moves the
  // selection to 2, while inserting at 2 leaves it.
  if (selected_ >= static_cast<int>(index)) ++selected_;
  // A pop-up with items always shows one: the first added is selected.
  if (selected_ < 0) selected_ = static_cast<int>(index);
  contentChanged();
}

void PopUpButton::removeItem(size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  // Losing the selected item selects the first item that is neither disabled nor a separator, or
  // nothing if there is none. Removing an earlier one only shifts the index: 2 becomes 1.
  if (selected_ == static_cast<int>(index)) {
    selected_ = -1;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      if (selectable(i)) {
        selected_ = i;
        break;
      }
    }
  } else if (selected_ > static_cast<int>(index)) {
    --selected_;
  }
  contentChanged();
}

void PopUpButton::removeAllItems() {
  items_.clear();
  selected_ = -1;
  contentChanged();
}

// The pointer leads into the vector's storage, so do not keep it across adding or removing items.
PopUpButton::Item* PopUpButton::itemAt(size_t index) { return index < items_.size() ? &items_[index] : nullptr; }

std::vector<std::string> PopUpButton::itemTitles() const {
  std::vector<std::string> out;
  for (const auto& i : items_) out.push_back(i.separator ? std::string() : i.title);
  return out;
}

// The first of several equal titles wins. Separators are skipped, so an empty title cannot match
// one.
int PopUpButton::indexOfItem(std::string_view title) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].separator && items_[i].title == title) return static_cast<int>(i);
  return -1;
}

void PopUpButton::setItemEnabled(size_t index, bool enabled) {
  // Disabling the selected item leaves it selected; only later selections are refused.
  if (index < items_.size() && !items_[index].separator) items_[index].enabled = enabled;
}

bool PopUpButton::selectable(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) && !items_[index].separator && items_[index].enabled;
}

bool PopUpButton::selectItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    selected_ = -1;
    setNeedsDisplay();
    // Both cases clear the selection, but only a negative index counts as a deliberate request for
    // that and returns true.
    return index < 0;
  }
  if (!selectable(index)) return false;
  selected_ = index;
  setNeedsDisplay();
  return true;
}

bool PopUpButton::selectItem(std::string_view title) {
  int index = indexOfItem(title);
  if (index < 0) {
    selected_ = -1;
    setNeedsDisplay();
    return false;
  }
  return selectItem(index);
}

const PopUpButton::Item* PopUpButton::selectedItem() const {
  return selected_ >= 0 ? &items_[static_cast<size_t>(selected_)] : nullptr;
}

std::string PopUpButton::titleOfSelectedItem() const { return selected_ >= 0 ? items_[selected_].title : ""; }

void PopUpButton::showItems() {
  ViewHost* h = host();
  if (!h || items_.empty()) return;
  PopUpRequest request;
  // Separators are copied too, so positions in the request match items_ and the chosen index needs
  // no translation.
  for (const auto& i : items_) request.items.push_back({i.title, i.separator, i.enabled, false});
  request.selectedIndex = selected_;
  if (selected_ >= 0) request.items[selected_].checked = true;
  request.source = weak_from_this();
  request.anchor = bounds();
  // The index is applied to the items as they are when the answer arrives; pick() checks it again
  // through selectItem().
  request.choose = weak_.bind([](PopUpButton& self, int index) { self.pick(index); });
  h->presentPopUp(std::move(request));
}

void PopUpButton::pick(int index) {
  // A refused item, or a button disabled while its list was open, sends no action.
  if (!isEnabled() || !selectItem(index)) return;
  sendAction();
}

void PopUpButton::mouseDown(const Event&) {
  if (isEnabled()) showItems();
}

// Sized for the widest item rather than the selected one, so picking another does not change the
// width: a widest title of 100 gives 100 + 8 + 22 = 130.
Size PopUpButton::intrinsicContentSize() const {
  double widest = 0;
  for (const auto& i : items_)
    if (!i.separator) widest = std::max(widest, measureText(i.title, font()).size.width);
  double h = std::max(kHeight, measureText("", font()).size.height + 4);
  return {widest + kPopUpPadding + kArrowRoom, h};
}

double PopUpButton::firstBaselineOffsetFromTop() const {
  TextMetrics m = measureText(titleOfSelectedItem(), font());
  // Before layout the height is 0, so the standard height stands in. A text height of 16 with its
  // baseline at 12 then gives (22 - 16) / 2 + 12 = 15.
  double h = bounds().size.height > 0 ? bounds().size.height : kHeight;
  return (h - m.size.height) / 2 + m.firstBaseline;
}

void PopUpButton::stateChanged() { setNeedsDisplay(); }

void PopUpButton::updateLayer() {
  Rect b = bounds();
  backing_->setFrame(b);
  backing_->cornerRadius = 5;
  backing_->borderWidth = 1;
  backing_->borderColor = resolve(colors::kControlBorder);
  backing_->backgroundColor = resolve(isHighlighted() ? colors::kControlPressed : colors::kControl);
  std::string title = titleOfSelectedItem();
  double lineHeight = measureText(title, font()).size.height;
  title_->string = title;
  title_->font = font();
  title_->truncationMode = TruncationMode::Tail;
  title_->foregroundColor = resolve(isEnabled() ? colors::kLabel : colors::kDisabledControlText);
  // The max keeps the width from going negative when the button is narrower than the padding and
  // arrow room, 30 together.
  title_->setFrame(Rect::make(b.minX() + kPopUpPadding, b.midY() - lineHeight / 2,
                              std::max(0.0, b.width() - kPopUpPadding - kArrowRoom), lineHeight));
  // Two small chevrons, up and down, centred in the arrow room.
  double cx = b.maxX() - kArrowRoom / 2, cy = b.midY();
  arrows_->setFrame(b);
  arrows_->path = Path()
                      .addPolyline({{cx - 3, cy + 1.5}, {cx, cy + 4.5}, {cx + 3, cy + 1.5}})
                      .addPolyline({{cx - 3, cy - 1.5}, {cx, cy - 4.5}, {cx + 3, cy - 1.5}});
  arrows_->fillColor = Color::clear();
  arrows_->strokeColor = resolve(isEnabled() ? colors::kLabel : colors::kDisabledControlText);
  arrows_->lineWidth = 1.4;
  arrows_->lineCap = LineCap::Round;
  arrows_->lineJoin = LineJoin::Round;
}

}  // namespace gp
