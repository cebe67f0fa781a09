/*
 * Builds the picker's controls and keeps the grid in step with the search text and the available
 * width. Three events lead to reloadGrid: the first appearance, a changed width and an edited
 * query. Layout passes before viewDidAppear are ignored, so whoever shows the view must call it,
 * or the grid stays empty until something is typed. Picks from the grid and from the Random button
 * meet in picked, which records them and tells the owner.
 */
#include "app/shell/EmojiIconPicker.h"

#include <algorithm>
#include <functional>
#include <random>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/shell/EmojiCatalog.h"
#include "app/shell/EmojiGridView.h"
#include "app/widgets/HairlineView.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {

namespace ar = autoresizing;

// Spaces and tabs at both ends go; inside, the text stays as typed.
std::string trimmed(const std::string& s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  auto b = std::find_if_not(s.begin(), s.end(), blank);
  // The base of the reverse iterator lies just past the last character that is not blank. For a
  // string of blanks only, b is the end and e the beginning, so the test below fails and the
  // result is empty.
  auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
  return b < e ? std::string(b, e) : std::string();
}

// The picker's flipped root. It is not a window's content (the panel's
// backdrop is), so no window tells the controller of its layout passes: the
// root does, after placing its subviews.
class PickerRoot : public View {
 public:
  explicit PickerRoot(const Rect& frame) : View(frame) { setFlipped(true); }
  void layout() override {
    // The base pass comes first, so that the callback sees the subviews at their new frames.
    View::layout();
    if (didLayout) didLayout();
  }
  std::function<void()> didLayout;
};

}  // namespace

EmojiIconPicker::EmojiIconPicker(WidgetContext& ctx) : ctx_(ctx) {}

EmojiIconPicker::~EmojiIconPicker() = default;

// Binds a member function as the button's action, through a weak reference, so a button does not
// keep the picker alive.
std::shared_ptr<Button> EmojiIconPicker::makeFooterButton(std::string title, void (EmojiIconPicker::*action)()) {
  auto button = std::make_shared<Button>(std::move(title));
  button->setButtonStyle(ButtonStyle::Rounded);
  button->setFont(Theme::font(12, FontWeight::Medium));
  button->setAction(weak_.bind([action](EmojiIconPicker& self, Control&) { (self.*action)(); }));
  return button;
}

void EmojiIconPicker::loadView() {
  const AppSettings& s = ctx_.settings();
  auto root = std::make_shared<PickerRoot>(Rect::ofSize(kContentSize));
  root->setIdentifier("emojiPicker");
  root->didLayout = weak_.bind([](EmojiIconPicker& self) { self.viewDidLayout(); });

  search_ = std::make_shared<SearchField>();
  search_->setFrame(Rect::make(10, 10, 280, 26));
  search_->setAutoresizingMask(ar::kWidthSizable | ar::kMaxYMargin);
  search_->setPlaceholder(L(s, "搜索 emoji…", "Search emoji…"));
  search_->setContinuous(true);
  search_->setShowsFocusRing(false);
  search_->setAction(weak_.bind([](EmojiIconPicker& self, Control&) { self.searchChanged(); }));
  root->addSubview(search_);

  catBar_ = std::make_shared<StackView>(StackOrientation::Horizontal);
  // The bar is placed by frame and mask like its neighbours, so the mask has to count as its
  // constraints.
  catBar_->setTranslatesAutoresizingMaskIntoConstraints(true);
  catBar_->setSpacing(2);
  catBar_->setDistribution(StackDistribution::FillEqually);
  // Ten equal buttons with nine gaps of 2 share the 284 points: (284 - 18) / 10 = 26.6 each.
  catBar_->setFrame(Rect::make(8, 44, 284, 28));
  catBar_->setAutoresizingMask(ar::kWidthSizable | ar::kMaxYMargin);
  catBar_->setIdentifier("categoryBar");
  for (const EmojiCatalog::Category& c : EmojiCatalog::categories()) {
    auto button = std::make_shared<Button>(c.symbol);
    const std::string name = c.name(s);
    button->setBordered(false);
    button->setFont(FontDescriptor::system(15));
    button->setToolTip(name);
    button->setIdentifier(name);
    // The name is the key into the grid's section offsets, so it must equal the section name
    // reloadGrid uses; both come from Category::name.
    button->setAction(weak_.bind([name](EmojiIconPicker& self, Control&) { self.jumpToCategory(name); }));
    catBar_->addArrangedSubview(button);
  }
  root->addSubview(catBar_);

  auto topRule = std::make_shared<HairlineView>(s);
  topRule->setFrame(Rect::make(0, 78, 300, 1));
  topRule->setAutoresizingMask(ar::kWidthSizable | ar::kMaxYMargin);
  root->addSubview(topRule);

  grid_ = std::make_shared<EmojiGridView>(s);
  grid_->onPick = weak_.bind([](EmojiIconPicker& self, const std::string& emoji) { self.picked(emoji); });
  scroll_ = std::make_shared<ScrollView>(Rect::make(4, 82, 292, 254));
  scroll_->setHasVerticalScroller(true);
  scroll_->setScrollerStyle(ScrollerStyle::Overlay);
  scroll_->setDrawsBackground(false);
  // The grid's area takes all the extra height: the controls above let the margin below them grow,
  // the footer the margin above it. Its frame ends at 82 + 254 = 336, where the bottom rule
  // starts.
  scroll_->setAutoresizingMask(ar::kWidthSizable | ar::kHeightSizable);
  scroll_->setDocumentView(grid_);
  root->addSubview(scroll_);

  auto bottomRule = std::make_shared<HairlineView>(s);
  bottomRule->setFrame(Rect::make(0, 336, 300, 1));
  bottomRule->setAutoresizingMask(ar::kWidthSizable | ar::kMinYMargin);
  root->addSubview(bottomRule);

  random_ = makeFooterButton(L(s, "🎲 随机", "🎲 Random"), &EmojiIconPicker::randomTapped);
  random_->setFrame(Rect::make(10, 346, 84, 28));
  upload_ = makeFooterButton(L(s, "🖼 上传", "🖼 Upload"), &EmojiIconPicker::uploadTapped);
  upload_->setFrame(Rect::make(100, 346, 84, 28));
  remove_ = makeFooterButton(L(s, "移除自定义", "Remove"), &EmojiIconPicker::removeTapped);
  remove_->setContentTintColor(colors::kRed);
  // The button grows with its title but never below 92. A fitting width of 80 gives 102, which
  // puts its left edge at 300 - 102 - 10 = 188, just right of Upload's end at 184.
  const double removeWidth = std::max(92.0, remove_->fittingSize().width + 22);
  remove_->setFrame(Rect::make(kContentSize.width - removeWidth - 10, 346, removeWidth, 28));
  random_->setAutoresizingMask(ar::kMinYMargin);
  upload_->setAutoresizingMask(ar::kMinYMargin);
  // The growing left margin holds this button to the right edge, while the other two stay at the
  // left.
  remove_->setAutoresizingMask(ar::kMinYMargin | ar::kMinXMargin);
  random_->setIdentifier("random");
  upload_->setIdentifier("upload");
  remove_->setIdentifier("remove");
  root->addSubview(random_);
  root->addSubview(upload_);
  root->addSubview(remove_);
  setView(root);
}

// In each of these accessors the call to view() runs first and loads the view if needed; before
// that the member pointers are null.
SearchField& EmojiIconPicker::search() { return (void)view(), *search_; }
StackView& EmojiIconPicker::categoryBar() { return (void)view(), *catBar_; }
ScrollView& EmojiIconPicker::scroll() { return (void)view(), *scroll_; }
EmojiGridView& EmojiIconPicker::grid() { return (void)view(), *grid_; }
Button& EmojiIconPicker::randomButton() { return (void)view(), *random_; }
Button& EmojiIconPicker::uploadButton() { return (void)view(), *upload_; }
Button& EmojiIconPicker::removeButton() { return (void)view(), *remove_; }

void EmojiIconPicker::viewDidAppear() {
  // From here on viewDidLayout may rebuild the grid. Earlier passes built nothing, hence the
  // explicit reload below.
  appeared_ = true;
  if (ViewHost* host = view().host()) host->makeFirstResponder(search_.get());
  reloadGrid(search_->stringValue());
}

void EmojiIconPicker::viewDidLayout() {
  if (!appeared_) return;
  // The scroll view sizes its content area in its own pass, after the root's.
  scroll_->layoutSubtreeIfNeeded();
  // Rebuilding marks the grid for layout again: only a new width, which
  // moves every cell, rebuilds here.
  if (scroll_->contentSize().width == gridWidth_) return;
  // The text is read again, so a resize during a search keeps the results on show.
  reloadGrid(search_->stringValue());
}

void EmojiIconPicker::searchChanged() { reloadGrid(search_->stringValue()); }

void EmojiIconPicker::reloadGrid(const std::string& text) {
  const double width = scroll_->contentSize().width;
  // Without a usable width no columns can be placed. gridWidth_ stays as it was, so a later layout
  // pass with a real width still triggers the build.
  if (width <= 1) return;
  const AppSettings& s = ctx_.settings();
  const std::string query = trimmed(text);
  std::vector<EmojiGridView::Section> sections;
  if (!query.empty()) {
    // The section is added even without a match; the grid then skips it and shrinks to its two
    // insets, 8 + 8 = 16 high.
    sections.push_back({L(s, "结果", "Results"), EmojiCatalog::search(query)});
  } else {
    std::vector<std::string> recent = s.recentEmojis();
    if (!recent.empty()) sections.push_back({L(s, "最近", "Recent"), std::move(recent)});
    for (const EmojiCatalog::Category& c : EmojiCatalog::categories()) sections.push_back({c.name(s), c.emojis()});
  }
  grid_->reload(sections, width);
  gridWidth_ = width;
}

void EmojiIconPicker::jumpToCategory(const std::string& name) {
  // With a query the grid holds results only, so there is no category to jump to. The text is
  // trimmed as in reloadGrid, so blanks alone count as no query in both places.
  if (!trimmed(search_->stringValue()).empty()) return;
  const auto& offsets = grid_->sectionOffsets();
  auto it = offsets.find(name);
  if (it == offsets.end()) return;
  // The offsets are in the grid's own coordinates, which are those the clip view scrolls in.
  // Without recent emoji the first category starts at 8; its 66 emoji fill 10 rows, so the second
  // starts at 8 + 22 + 340 + 6 = 376.
  scroll_->contentView().scrollToPoint({0, it->second});
  // The clip view was moved directly, so the scroll view is told to bring its scroller into line.
  scroll_->reflectScrolledClipView(scroll_->contentView());
}

void EmojiIconPicker::picked(const std::string& emoji) {
  // The grid is not rebuilt here, so a new recent emoji shows at the next reload.
  ctx_.settings().noteRecentEmoji(emoji);
  if (onPick) onPick(emoji);
}

void EmojiIconPicker::randomTapped() {
  const std::vector<std::string>& all = EmojiCatalog::all();
  // The upper bound below is inclusive; for an empty list, size() - 1 would wrap round to the
  // largest size_t.
  if (all.empty()) return;
  std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
  // The list repeats an emoji for each category it is in, so one listed twice is drawn twice as
  // often.
  picked(all[pick(device)]);
}

// Upload and Remove only pass the tap on: neither touches the recent emoji or the grid, and
// closing is left to the owner.
void EmojiIconPicker::uploadTapped() {
  if (onUpload) onUpload();
}

void EmojiIconPicker::removeTapped() {
  if (onRemove) onRemove();
}

}  // namespace gp
