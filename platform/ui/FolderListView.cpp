/*
 * Draws the rows of a FolderBrowser and turns mouse, wheel and key events into calls on it. The
 * browser holds the entries and the selection; the view keeps the scroll offset, with which
 * rowRect and rowAt convert between row numbers and view coordinates. A click or arrow key first
 * changes the browser's selection, then scrolls and redraws, then tells the owner through the
 * callbacks. Whoever replaces the browser's entries has to call reload, because the view does not
 * watch for changes.
 */
#include "platform/ui/FolderListView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/IconTheme.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
constexpr double kTextStart = 30;
constexpr DynamicColor kFolderBlue{Color::rgb(0.35, 0.62, 0.95), Color::rgb(0.4, 0.65, 0.98)};

// A folder: a tab on a rounded body.
Path folderGlyph(Rect r) {
  Path p;
  p.addRoundedRect(Rect::make(r.minX(), r.minY(), r.width() * 0.45, r.height() * 0.4), 1.5);
  p.addRoundedRect(Rect::make(r.minX(), r.minY() + r.height() * 0.2, r.width(), r.height() * 0.8), 2);
  return p;
}

// A page with a folded corner.
Path pageGlyph(Rect r) {
  const double fold = r.width() * 0.35;
  return Path().addPolyline({{r.minX(), r.minY()},
                             {r.maxX() - fold, r.minY()},
                             {r.maxX(), r.minY() + fold},
                             {r.maxX(), r.maxY()},
                             {r.minX(), r.maxY()},
                             {r.minX(), r.minY()}});
}
// The icon theme's names for an entry, most fitting first: a folder, a
// picture, any other file (by its extension; no content is read).
std::vector<std::string> iconNames(const FolderEntry& entry) {
  if (entry.folder) return {"folder"};
  const size_t dot = entry.name.rfind('.');
  // "a.JPG" gives "jpg"; a name without a dot gives an empty extension, matches no picture and
  // ends at the generic file icon.
  std::string ext = dot == std::string::npos ? std::string() : entry.name.substr(dot + 1);
  // tolower is undefined for most negative values, so the bytes of a UTF-8 name pass through
  // unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* picture : {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff", "svg", "heic", "ico"})
    if (ext == picture) return {"image-x-generic", "text-x-generic"};
  return {"text-x-generic"};
}

constexpr double kIconSize = 16;
}  // namespace

FolderListView::FolderListView(FolderBrowser& browser) : browser_(browser) {
  setFlipped(true);
  setDrawsContent(true);
  layer()->name = "entries";
}

void FolderListView::reload() {
  offset_ = 0;
  // Needed even when the offset was already 0, since the rows themselves differ.
  setNeedsDisplay();
}

void FolderListView::selectionChanged() {
  if (auto s = browser_.selection()) scrollToReveal(*s);
  setNeedsDisplay();
}

Rect FolderListView::rowRect(size_t index) const {
  return Rect::make(0, static_cast<double>(index) * kRowHeight - offset_, bounds().size.width, kRowHeight);
}

// The inverse of rowRect: with an offset of 30, a point at y 20 lies 50 into the content, and
// floor(50 / 22) gives row 2. Points above or below the view are refused first, since the offset
// would otherwise map them to rows scrolled out of sight.
std::optional<size_t> FolderListView::rowAt(Point p) const {
  if (p.y < 0 || p.y >= bounds().size.height) return std::nullopt;
  double row = std::floor((p.y + offset_) / kRowHeight);
  if (row < 0 || row >= static_cast<double>(browser_.entries().size())) return std::nullopt;
  return static_cast<size_t>(row);
}

double FolderListView::maxOffset() const {
  return std::max(0.0, static_cast<double>(browser_.entries().size()) * kRowHeight - bounds().size.height);
}

// Callers may pass values beyond either end. maxOffset is at least 0, which std::clamp needs, as
// its lower bound must not exceed the upper one.
void FolderListView::setOffset(double offset) {
  offset = std::clamp(offset, 0.0, maxOffset());
  if (offset == offset_) return;
  offset_ = offset;
  setNeedsDisplay();
}

// Scrolls just far enough, and not at all when the row is fully in sight. In a view 100 high at
// offset 0, row 5 spans 110 to 132, so the offset becomes 32 and the row ends at the bottom edge.
void FolderListView::scrollToReveal(size_t index) {
  Rect r = rowRect(index);
  if (r.minY() < 0)
    setOffset(offset_ + r.minY());
  else if (r.maxY() > bounds().size.height)
    setOffset(offset_ + r.maxY() - bounds().size.height);
}

void FolderListView::mouseDown(const Event& e) {
  if (host()) (void)host()->makeFirstResponder(this);
  auto row = rowAt(convertPointFrom(e.locationInHost, nullptr));
  if (!row) return;
  if (!browser_.select(*row)) return;  // a greyed file
  selectionChanged();
  if (onSelectionChange) onSelectionChange();
  // Activation comes last because its handler may replace the entries, after which the row number
  // would mean another one.
  if (e.clickCount == 2 && onActivate) onActivate(*row);
}

void FolderListView::keyDown(const Event& e) {
  switch (e.keyCode) {
    case keycode::kUpArrow:
    case keycode::kDownArrow:
      if (browser_.moveSelection(e.keyCode == keycode::kUpArrow ? -1 : 1)) {
        selectionChanged();
        if (onSelectionChange) onSelectionChange();
      }
      // Arrows are consumed even when the selection cannot move, so they do not travel on to
      // View::keyDown.
      return;
    case keycode::kReturn:
      if (auto s = browser_.selection()) {
        if (onActivate) onActivate(*s);
      } else if (onReturn) {
        onReturn();
      }
      return;
    default: View::keyDown(e);
  }
}

void FolderListView::scrollWheel(const Event& e) {
  double k = e.hasPreciseScrollingDeltas ? 1 : ScrollView::kLineScroll;
  setOffset(offset_ - e.scrollingDeltaY * k);
}

void FolderListView::draw(Painter& painter, const Rect&) {
  const Size size = bounds().size;
  painter.fillRect(Rect::ofSize(size), resolve(colors::kTextBackground));
  painter.stroke(Path::rect(Rect::ofSize(size).insetBy(0.5, 0.5)), resolve(colors::kControlBorder), StrokeStyle{});
  const auto& entries = browser_.entries();
  if (entries.empty()) return;
  const size_t first = static_cast<size_t>(std::max(0.0, std::floor(offset_ / kRowHeight)));
  // At offset 30 and height 100 the loop covers rows 1 to 6; the min keeps the spare last row
  // within the entries.
  const size_t last = std::min(entries.size(), static_cast<size_t>(std::ceil((offset_ + size.height) / kRowHeight)) + 1);
  const auto selected = browser_.selection();
  const bool focused = host() && host()->firstResponder() == this;
  // The desktop's icons where the application has its theme.
  auto* window = dynamic_cast<Window*>(host());
  // Null without a Window as host or without a theme; the rows then fall back to the drawn glyphs.
  IconTheme* theme = window ? window->application().iconTheme() : nullptr;
  const int scale = std::max(1, static_cast<int>(std::lround(backingScale())));
  for (size_t i = first; i < last; ++i) {
    const FolderEntry& entry = entries[i];
    Rect row = rowRect(i);
    const bool isSelected = selected && *selected == i;
    const bool enabled = entry.folder || entry.choosable;
    if (isSelected)
      painter.fill(Path::roundedRect(row.insetBy(4, 1), 4),
                   resolve(focused ? colors::kControlAccent : colors::kControlPressed));
    Color text = isSelected && focused ? Color::white(1)
                 : enabled             ? resolve(colors::kLabel)
                                       : resolve(colors::kDisabledControlText);
    Rect glyph = Rect::make(12, row.midY() - 6, entry.folder ? 14 : 11, 12);
    if (auto icon = theme ? theme->icon(iconNames(entry), static_cast<int>(kIconSize), scale) : nullptr) {
      painter.drawImage(*icon, Rect::make(11, row.midY() - kIconSize / 2, kIconSize, kIconSize), enabled ? 1 : 0.4);
    } else if (entry.folder) {
      Color blue = isSelected && focused ? Color::white(1) : resolve(kFolderBlue);
      painter.fill(folderGlyph(glyph), enabled ? blue : blue.withAlpha(0.4));
    } else {
      StrokeStyle line;
      line.lineWidth = 1.2;
      painter.stroke(pageGlyph(glyph.offsetBy(1.5, 0)), text, line);
    }
    std::string name = entry.link ? entry.name + "  →" : entry.name;
    TextLayoutOptions options;
    options.width = std::max(0.0, size.width - kTextStart - 8);
    options.maxLines = 1;
    TextLayout label(name, {FontDescriptor::system(13), text}, options);
    painter.drawText(label, {kTextStart, row.midY() - label.size().height / 2});
  }
  // A thin knob when the rows do not fit.
  const double total = static_cast<double>(entries.size()) * kRowHeight;
  if (total > size.height) {
    const double knob = std::max(20.0, size.height * size.height / total);
    // maxOffset is above zero here because the rows exceed the height, so the division is defined.
    // With a height of 220 and rows totalling 440 the knob is 110 long and, at the full offset of
    // 220, starts at y 110.
    const double y = (size.height - knob) * (offset_ / maxOffset());
    painter.fill(Path::roundedRect(Rect::make(size.width - 7, y + 2, 4, knob - 4), 2),
                 resolve(colors::kTertiaryLabel));
  }
}

}  // namespace gp
