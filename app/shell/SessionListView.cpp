/*
 * Shows the model's display items in a table and answers the table's questions about them. Fresh
 * rows come in through reload, while settings changes and header drags go through refreshItems;
 * both compute items and key and hand them to show. That stores them in items_ and lastRenderKey_
 * and has the table reload. The data source and drag methods all read items_ by row number, so a
 * row number holds only until the next show.
 */
#include "app/shell/SessionListView.h"

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/shell/ChildCell.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/HeaderCell.h"
#include "app/shell/OverlayScrollView.h"
#include "app/shell/SessionListRenderKey.h"
#include "app/shell/TransparentRowView.h"
#include "app/widgets/AgentCell.h"
#include "platform/ui/SystemColors.h"

namespace gp {

SessionListView::SessionListView(WidgetContext& ctx, ListModel& model)
    : ctx_(ctx), model_(model), scroll_(std::make_shared<OverlayScrollView>()),
      table_(std::make_shared<ReorderTableView>(ctx)), emptyLabel_(std::make_shared<Label>()),
      picker_(std::make_shared<EmojiPicker>(ctx)) {
  setIdentifier("sessionList");
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  scroll_->setDrawsBackground(false);
  scroll_->setContentInsets(kContentInsets);

  table_->setRowHeight(Theme::rowHeight);
  table_->setIntercellSpacing({0, 0});
  table_->setSelectionHighlightStyle(TableView::HighlightStyle::None);
  // The table gets the bare this here and in the lambdas below; the destructor takes each of them
  // back.
  table_->setDataSource(this);
  table_->setDelegate(this);
  table_->setAction([this](TableView&) { rowClicked(); });
  table_->registerForDraggedTypes({kReorderPasteboardType});
  table_->setCoordinator(this);
  // A pointer movement after a keyboard pin hands the lift back to the pointer.
  table_->onPointerMoved = [this] { kbActive_ = false; };
  table_->contextMenuProvider = [this](int row) { return menuForRow(row); };
  scroll_->setDocumentView(table_);
  addSubview(scroll_);

  emptyLabel_->setText(L(ctx.settings(), "没有在跑的 Claude 会话", "No Claude sessions running"));
  emptyLabel_->setFont(Theme::font(13, FontWeight::Medium));
  emptyLabel_->setTextColor(colors::kTertiaryLabel);
  emptyLabel_->setAlignment(TextAlignment::Center);
  emptyLabel_->setMaximumNumberOfLines(2);
  emptyLabel_->setWraps(true);
  emptyLabel_->setHidden(true);
  emptyLabel_->layer()->name = "empty";
  addSubview(emptyLabel_);

  // The key reads the settings only for the step line, so a settings change goes to refreshItems,
  // which does not compare keys.
  settingsObserver_ = ctx.settings().notificationCenter().observe(std::string(AppSettings::didChange),
                                                                   [this](const Notification&) { refreshItems(); });
}

SessionListView::~SessionListView() {
  settingsObserver_.remove();
  // The table may outlive the list in someone's hands: it must not call back.
  table_->setCoordinator(nullptr);
  table_->onPointerMoved = nullptr;
  table_->contextMenuProvider = nullptr;
  table_->setAction(nullptr);
  table_->setDelegate(nullptr);
  table_->setDataSource(nullptr);
}

// ---- Reloading --------------------------------------------------------------

void SessionListView::reload(const std::vector<SessionRow>& rows) {
  // The model must take the rows before items() is asked, or the key would describe the previous
  // refresh.
  model_.update(rows);
  std::vector<DisplayItem> items = model_.items();
  std::vector<std::string> key = SessionListRenderKey::make(items, model_, ctx_.settings(), ctx_.wallNow());
  // The first reload always renders: an empty first key equals the initial
  // one, and the empty label must still come up.
  if (rendered_ && key == lastRenderKey_) {
    // The pin is applied on this path as well, since it can change while the rows stay the same.
    applyPin(false);
    return;
  }
  show(std::move(items), std::move(key), true);
}

// Leaves onlyChangedRows at false, so every row is made again even when its key is equal.
void SessionListView::refreshItems() {
  std::vector<DisplayItem> items = model_.items();
  std::vector<std::string> key = SessionListRenderKey::make(items, model_, ctx_.settings(), ctx_.wallNow());
  show(std::move(items), std::move(key));
  if (onLayoutChange) onLayoutChange();
}

void SessionListView::show(std::vector<DisplayItem> items, std::vector<std::string> key, bool onlyChangedRows) {
  // A status change touches one row of many: the others keep their views
  // and their layout.
  std::vector<int> changed;
  // Row by row comparison needs equal counts; an added or removed row shifts the ones after it and
  // calls for a full reload.
  bool partial = onlyChangedRows && rendered_ && items.size() == items_.size() && key.size() == items.size() &&
                 lastRenderKey_.size() == key.size();
  for (std::size_t i = 0; partial && i < items.size(); ++i) {
    // The first differing height ends the loop and the full reload ignores what was collected. A
    // session of 54 replaced by a header of 46 does that. A header replaced by an agent, both 46,
    // stays partial, and its key differs by the first letter.
    partial = heightOf(items[i]) == heightOf(items_[i]);
    if (key[i] != lastRenderKey_[i]) changed.push_back(static_cast<int>(i));
  }
  // Stored only after the comparison, which needs the old values, and before the reload, since the
  // table's callbacks read items_.
  items_ = std::move(items);
  lastRenderKey_ = std::move(key);
  rendered_ = true;
  emptyLabel_->setHidden(!items_.empty());
  if (partial) {
    table_->reloadRows(changed);
  } else {
    table_->reloadData();
  }
  table_->hoverDidReload();
  applyPin(false);
}

double SessionListView::heightOf(const DisplayItem& item) {
  if (item.isHeader()) return kHeaderHeight;
  if (item.isAgent()) return kAgentHeight;
  return kChildHeight;
}

// A header, two sessions and one agent give 46 + 54 + 54 + 46 = 200. The scroll view's content
// insets, 4 above and 18 below, are not included.
double SessionListView::contentHeight() const {
  double h = 0;
  for (const DisplayItem& item : items_) h += heightOf(item);
  return h;
}

void SessionListView::layout() {
  View::layout();
  const Size size = bounds().size;
  scroll_->setFrame(Rect::ofSize(size));
  // Kept from going negative in a view narrower than its padding. The width is set before the
  // label is measured, because the height of wrapped text depends on it.
  const double w = std::max(0.0, size.width - 2 * Theme::pad);
  emptyLabel_->setPreferredMaxLayoutWidth(w);
  const Size label = emptyLabel_->intrinsicContentSize();
  emptyLabel_->setFrame(Rect::make((size.width - label.width) / 2, (size.height - label.height) / 2, label.width,
                                   label.height));
}

// ---- Cells ------------------------------------------------------------------

namespace {

// A used cell of that kind from the table's pool, else a new one.
template <typename Cell>
std::shared_ptr<Cell> cellFor(TableView& table, WidgetContext& ctx, const char* id) {
  // The cast gives null both for an empty pool and for a cell of another type. A reused cell still
  // holds its former row's content, so callers configure it before returning it.
  if (auto cell = std::dynamic_pointer_cast<Cell>(table.makeView(id))) return cell;
  return std::make_shared<Cell>(ctx, id);
}

}  // namespace

std::shared_ptr<View> SessionListView::viewForRow(TableView& table, int row) {
  if (row < 0 || row >= static_cast<int>(items_.size())) return nullptr;
  const size_t i = static_cast<size_t>(row);
  const DisplayItem& item = items_[i];
  // These neighbour tests match the ones in the render key; if they drift apart, a row whose
  // corners should change may keep its old view.
  const bool first = i == 0 || items_[i - 1].isHeader();
  const bool next = i + 1 < items_.size();
  const bool lastRow = !next || items_[i + 1].isHeader();
  if (const auto* h = item.header()) {
    auto cell = cellFor<HeaderCell>(table, ctx_, kHeaderId);
    const std::optional<std::string> cwd = h->kind.projectCwd();
    cell->configure(h->folder, h->counts, h->collapsed, h->kind, cwd ? model_.source(*cwd) : HeaderSource::vscode,
                    cwd ? model_.isPinned(*cwd) : false);
    return cell;
  }
  if (const auto* c = item.child()) {
    auto cell = cellFor<ChildCell>(table, ctx_, kChildId);
    cell->configure(c->row, first, lastRow, model_.isAgentExpanded(c->row.tty), false);
    return cell;
  }
  // Whatever is neither header nor session is taken for an agent, so a new kind of item needs its
  // own branch above.
  const auto* a = item.agent();
  auto cell = cellFor<AgentCell>(table, ctx_, kAgentId);
  // These mark the ends of a run of agents, not of the group: an agent followed by another session
  // is the last node but not the last row.
  const bool firstNode = i == 0 || !items_[i - 1].isAgent();
  const bool lastNode = !next || !items_[i + 1].isAgent();
  cell->configure(a->agent, a->parent.status, a->parent.model, firstNode, lastNode, lastRow);
  return cell;
}

std::shared_ptr<TableRowView> SessionListView::rowViewForRow(TableView&, int) {
  return std::make_shared<TransparentRowView>();
}

double SessionListView::heightOfRow(TableView&, int row) {
  if (row < 0 || row >= static_cast<int>(items_.size())) return -1;
  return heightOf(items_[static_cast<size_t>(row)]);
}

// ---- Rows that belong together ---------------------------------------------

bool SessionListView::rowIsHeader(int row) const {
  // Accepts any row number and answers false outside the list, which groupRows and beginHeaderDrag
  // rely on.
  return row >= 0 && row < static_cast<int>(items_.size()) && items_[static_cast<size_t>(row)].isHeader();
}

std::vector<int> SessionListView::groupRows(int headerRow) const {
  if (!rowIsHeader(headerRow)) return {};
  std::vector<int> rows{headerRow};
  // The size check is what ends the last group, because rowIsHeader is also false past the end.
  // With header, session, session, header, row 0 yields 0, 1 and 2.
  for (int r = headerRow + 1; r < static_cast<int>(items_.size()) && !rowIsHeader(r); ++r) rows.push_back(r);
  return rows;
}

std::vector<int> SessionListView::agentClusterRows(int childRow) const {
  const int n = static_cast<int>(items_.size());
  if (childRow < 0 || childRow >= n || !items_[static_cast<size_t>(childRow)].isChild()) return {};
  std::vector<int> rows{childRow};
  for (int r = childRow + 1; r < n && items_[static_cast<size_t>(r)].isAgent(); ++r) rows.push_back(r);
  // A session without agents gives an empty list, not a list of itself, so a result always has at
  // least two rows.
  if (rows.size() == 1) return {};
  return rows;
}

std::optional<int> SessionListView::beginHeaderDrag(int originalRow) {
  if (!rowIsHeader(originalRow)) return std::nullopt;
  // Copied out of the item, because refreshItems replaces items_ before the search below. Headers
  // without a project cannot be dragged.
  const std::optional<std::string> cwd = items_[static_cast<size_t>(originalRow)].header()->kind.projectCwd();
  if (!cwd) return std::nullopt;
  model_.beginDragCollapseAll();
  refreshItems();
  // Collapsing can change the row numbers, so originalRow is no longer usable and the header is
  // found again by its project.
  for (size_t i = 0; i < items_.size(); ++i)
    if (const auto* h = items_[i].header(); h && h->kind.projectCwd() == cwd) return static_cast<int>(i);
  return std::nullopt;
}

void SessionListView::setIconPicker(std::shared_ptr<EmojiPicker> picker) {
  // A null picker is ignored, as iconPicker() dereferences picker_ unchecked.
  if (picker) picker_ = std::move(picker);
}

// Counterpart of beginHeaderDrag: the model ends its drag state first, so that the rebuild shows
// the items that follow from it.
void SessionListView::endHeaderDrag() {
  model_.endDragCollapse();
  refreshItems();
}

}  // namespace gp
