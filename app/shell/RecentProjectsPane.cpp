/*
 * Builds the Recent tab from the project history and keeps its ways of updating apart. refresh()
 * reads the history and replaces the rows, updateOpenState() only changes badges on rows that
 * exist, and layout() only places things. Rows report clicks through callbacks: pinning and
 * removing write to the history and come back through refresh(), while opening goes out through
 * onOpen, whose answer returns to the row. The folder panel ends in refresh() too. openCwds_
 * carries the last set of open folders between these calls.
 */
#include "app/shell/RecentProjectsPane.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/shell/RelativeTime.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
constexpr double kAddTop = 2, kScrollGap = 8, kBottom = 8;
// Rows start 6 points further out than the count label, which stands at Theme::pad.
constexpr double kAddTrail = Theme::pad - 4, kScrollInset = Theme::pad - 6;
}  // namespace

RecentProjectsPane::RecentProjectsPane(WidgetContext& ctx, Application& app, ProjectHistory& history,
                                       Calendar calendar, std::string home)
    : ctx_(ctx), app_(app), history_(history), calendar_(std::move(calendar)), home_(std::move(home)),
      countLabel_(std::make_shared<Label>()), emptyLabel_(std::make_shared<Label>()),
      scroll_(std::make_shared<ScrollView>()), document_(std::make_shared<View>()) {
  setFlipped(true);
  layer()->name = "recentPane";
  const AppSettings& s = ctx.settings();
  addButton_ = std::make_shared<GlassButton>(ctx, "plus", [this](Control&) { addClicked(); });
  addButton_->setToolTip(L(s, "手动添加项目", "Add project manually"));
  addButton_->layer()->name = "add";
  countLabel_->setFont(Theme::font(11));
  countLabel_->setTextColor(colors::kSecondaryLabel);
  countLabel_->layer()->name = "count";
  emptyLabel_->setText(L(s, "还没有记录。点右上角 + 手动添加，或跑几个 Claude session 后再回来看。",
                         "No history yet. Click + at the top-right to add manually, or run a few Claude sessions and "
                         "check back."));
  emptyLabel_->setFont(Theme::font(12));
  emptyLabel_->setTextColor(colors::kSecondaryLabel);
  // Centred lines within the tab: the English hint is wider than the window.
  emptyLabel_->setWraps(true);
  emptyLabel_->setAlignment(TextAlignment::Center);
  emptyLabel_->setHidden(true);
  emptyLabel_->layer()->name = "empty";
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->layer()->name = "scroll";
  // Flipped, so that y = 0 in placeRows() is the top and rows run downwards.
  document_->setFlipped(true);
  document_->layer()->name = "rows";
  scroll_->setDocumentView(document_);
  addSubview(scroll_);
  addSubview(countLabel_);
  addSubview(addButton_);
  addSubview(emptyLabel_);
}

RecentProjectsPane::~RecentProjectsPane() {
  // First, so that a completion run by cancel() below no longer reaches the pane through weak_.
  weak_.invalidateWeakPtrs();
  if (panel_ && panel_->isRunning()) panel_->cancel();
}

void RecentProjectsPane::refresh(const std::set<std::string>& openCwds) {
  // The row callbacks pass openCwds_ itself here; assigning a set to itself leaves it as it is.
  openCwds_ = openCwds;
  for (const auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  const std::vector<ProjectHistoryEntry> entries = history_.all();
  emptyLabel_->setHidden(!entries.empty());
  const AppSettings& s = ctx_.settings();
  const std::string n = std::to_string(entries.size());
  countLabel_->setText(entries.empty() ? "" : L(s, n + " 个项目", n + " projects"));
  const double now = ctx_.wallNow();
  const Lang lang = s.effectiveLang();
  // The history changes even when the pane is gone; only the rebuild needs it.
  ProjectHistory& history = history_;
  for (const ProjectHistoryEntry& entry : entries) {
    auto row = std::make_shared<ProjectRowView>(ctx_, entry, openCwds_.count(entry.path) > 0,
                                                relativeTime(entry.lastSeen, now, lang, calendar_), home_);
    // The row is held weakly: a shared_ptr inside the row's own callback would keep the row alive
    // for good, and a refresh() during onOpen may already have dropped it.
    row->onOpen = weak_.bind([this, shown = std::weak_ptr<ProjectRowView>(row)](const std::string& path) {
      if (!onOpen) return;
      // Nothing opens: the row that was clicked says why.
      const std::optional<std::string> problem = onOpen(path);
      if (auto r = shown.lock(); r && problem) r->showProblem(*problem);
    });
    row->onPin = [weak = weak_.weakPtr(), &history](const std::string& path, bool pinned) {
      // The history must change first, since refresh() rebuilds the rows from it.
      history.setPinned(path, pinned);
      if (weak) weak->refresh(weak->openCwds_);
    };
    row->onDelete = [weak = weak_.weakPtr(), &history](const std::string& path) {
      history.remove(path);
      if (weak) weak->refresh(weak->openCwds_);
    };
    document_->addSubview(row);
    rows_.push_back(std::move(row));
  }
  placeRows();
  setNeedsLayout();
}

void RecentProjectsPane::updateOpenState(const std::set<std::string>& openCwds) {
  auto* window = dynamic_cast<Window*>(host());
  // openCwds_ stays untouched while the window is hidden, so the same set passed again once it
  // shows still differs and gets applied.
  if (!window || !window->isVisible() || openCwds == openCwds_) return;
  openCwds_ = openCwds;
  for (const auto& row : rows_) {
    row->setOpen(openCwds_.count(row->path()) > 0);
    row->applyVisibility();
  }
}

void RecentProjectsPane::addClicked() {
  // One panel at a time: panel_ is replaced only when the previous one no longer runs.
  if (!host() || (panel_ && panel_->isRunning())) return;
  const AppSettings& s = ctx_.settings();
  panel_ = std::make_unique<OpenPanel>(app_);
  panel_->canChooseFiles = false;
  panel_->canChooseDirectories = true;
  panel_->allowsMultipleSelection = true;
  panel_->prompt = L(s, "添加", "Add");
  panel_->message = L(s, "选择要加入最近项目的文件夹", "Choose a folder to add to Recent");
  if (auto* window = dynamic_cast<Window*>(host())) panel_->parentWindow = window->windowNumber();
  panel_->begin(weak_.bind([this](ModalResponse response) {
    if (response != modalresponse::kOK) return;
    for (const std::string& path : panel_->paths()) (void)history_.add(path);
    refresh(openCwds_);
  }));
}

void RecentProjectsPane::placeRows() {
  const double width = scroll_->contentSize().width;
  double y = 0;
  for (const auto& row : rows_) {
    row->setFrame(Rect::make(0, y, width, ProjectRowView::kHeight));
    y += ProjectRowView::kHeight + kRowSpacing;
  }
  // Three rows stand at 0, 56 and 112, which leaves y at 168; less the trailing gap of 4, the
  // document is 164 high. With no rows that subtraction would give -4, hence the 0.
  document_->setFrame(Rect::make(0, 0, width, rows_.empty() ? 0 : y - kRowSpacing));
}

void RecentProjectsPane::layout() {
  View::layout();
  const Size size = bounds().size;
  const double b = GlassButton::kSize;
  // The button goes first: the count label and the scroll view are placed from its frame.
  addButton_->setFrame(Rect::make(size.width - kAddTrail - b, kAddTop, b, b));
  const Size count = countLabel_->intrinsicContentSize();
  countLabel_->setFrame(Rect::make(Theme::pad, addButton_->frame().midY() - count.height / 2,
                                   std::max(0.0, addButton_->frame().minX() - 8 - Theme::pad), count.height));
  const double top = addButton_->frame().maxY() + kScrollGap;
  scroll_->setFrame(Rect::make(kScrollInset, top, std::max(0.0, size.width - 2 * kScrollInset),
                               std::max(0.0, size.height - kBottom - top)));
  // placeRows() reads the content width, which must already follow the new frame.
  scroll_->layoutSubtreeIfNeeded();
  placeRows();
  const double maxWidth = std::max(0.0, size.width - 2 * Theme::pad);
  // Set before the size is asked for, as the height of wrapped text depends on the width allowed.
  emptyLabel_->setPreferredMaxLayoutWidth(maxWidth);
  const Size empty = emptyLabel_->intrinsicContentSize();
  const double width = std::min(empty.width, maxWidth);
  emptyLabel_->setFrame(Rect::make((size.width - width) / 2, (size.height - empty.height) / 2, width, empty.height));
}

}  // namespace gp
