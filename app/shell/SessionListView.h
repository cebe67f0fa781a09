#pragma once
// The list of watched sessions that the popover and the main window's
// Sessions tab embed, each its own instance over the one shared list model:
// group headers, session rows and background-agent rows in a header-less,
// selection-free table in a transparent scroll view.
//
// reload() (every refresh while the owner is shown) rebuilds the table only
// when what the rows draw changed (the render key), so the 2.5 s refresh
// keeps the hover and the scroll position; every settings change and every
// user action on the list (folding, agent rows, header drags) rebuilds at
// once and reports onLayoutChange, from which the owner sizes itself
// (contentHeight). Cells are reused by kind; row views are new each time.
//
// Clicks, the keyboard and the pin: a click on a session or agent row jumps
// (onJump), on a status header or a project header's chevron folds the
// group, elsewhere on a project header jumps to its most pressing session.
// The arrows move a keyboard pin over the headers, Return acts on it; the
// owner pins the session of the focused terminal (focusSession), which the
// list lifts and scrolls to once per new pin.
//
// Drags (grouped by project only): a header reorders the projects, a
// session row the sessions of its own project; the drag names its row by
// identity, so a reload between the press and the drop moves the right row.
// The drop is stored as the model's folder or session order.
//
// Menus: a secondary click on a project header's badge opens the icon menu
// (emoji picker, picture, random emoji, remove); elsewhere on the header the
// project menu (pin or unpin while grouped by project, hide). Hiding fades
// the project's rows out first, then asks the owner (onHide). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/DisplayItem.h"
#include "app/core/model/ListModel.h"
#include "app/core/model/SessionRow.h"
#include "app/shell/ReorderCoordinator.h"
#include "app/shell/ReorderTableView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class EmojiPicker;
class HeaderCell;
class Menu;
class MenuItem;

class SessionListView : public View,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public ReorderCoordinator {
 public:
  static constexpr double kHeaderHeight = 46;
  static constexpr double kChildHeight = 54;
  static constexpr double kAgentHeight = 46;  // the theme's agent row height
  static constexpr EdgeInsets kContentInsets{4, 0, 18, 0};
  static constexpr const char* kHeaderId = "header";
  static constexpr const char* kChildId = "child";
  static constexpr const char* kAgentId = "agent";

  // A keyboard or focus pin: a session row by shell pid, or a header by its
  // collapse key.
  struct KBTarget {
    enum class Kind { child, header };
    Kind kind = Kind::child;
    std::int32_t shellPid = 0;
    std::string key;
    static KBTarget child(std::int32_t pid) { return {Kind::child, pid, {}}; }
    static KBTarget header(std::string key) { return {Kind::header, 0, std::move(key)}; }
    bool operator==(const KBTarget&) const = default;
  };

  // The context and the model must outlive the view.
  SessionListView(WidgetContext& ctx, ListModel& model);
  ~SessionListView() override;

  // Set once by the owner.
  std::function<void(const SessionRow&)> onJump;
  std::function<void(const std::string& cwd, const std::string& folder)> onHide;
  std::function<void()> onLayoutChange;
  // The system's alert sound (a chosen picture that is no image); none: silent.
  std::function<void()> onBeep;

  static constexpr double kHideFade = 0.2;  // seconds

  // The picker the icon menu opens; owners of two lists give both one
  // picker, so only one is ever open. Each list has its own until then.
  void setIconPicker(std::shared_ptr<EmojiPicker> picker);
  EmojiPicker& iconPicker() const { return *picker_; }

  void reload(const std::vector<SessionRow>& rows);
  // The sum of the row heights: 46 a header, 54 a session, 46 an agent.
  double contentHeight() const;
  // No rows: the list shows its empty state.
  bool isEmpty() const { return items_.empty(); }
  const std::vector<DisplayItem>& items() const { return items_; }

  // Clicks, keyboard and pin (SessionListClicks.cpp).
  void rowClicked();
  void focusSession(std::int32_t shellPid);
  // The next application of the pin scrolls to it (the popover, before it shows).
  void resetScrollFollow() { scrollPinOnce_ = true; }
  // +1 the down arrow, -1 the up arrow: over the group headers only.
  void moveKeyboardSelection(int delta);
  // Return and Enter; false when nothing was pinned to act on.
  bool activateKeyboardSelection();
  std::int32_t pinnedShellPid() const { return pinnedShellPid_; }
  const std::optional<std::string>& pinnedHeaderKey() const { return pinnedHeaderKey_; }
  bool keyboardActive() const { return kbActive_; }

  // Menus (SessionListMenus.cpp). The menu for a row; none for every row but
  // a project header. The icon actions work on the project whose icon menu
  // opened last.
  std::shared_ptr<Menu> menuForRow(int row);
  const std::optional<std::string>& iconEditCwd() const { return iconEditCwd_; }
  void editIconClicked();
  void uploadIconClicked();
  void randomIconClicked();
  void removeIconClicked();

  ReorderTableView& tableView() const { return *table_; }
  ScrollView& scrollView() const { return *scroll_; }
  Label& emptyLabel() const { return *emptyLabel_; }

  void layout() override;
  // Plays the fades a hide asked for (SessionListMenus.cpp).
  void updateLayer() override;

  // TableViewDataSource, TableViewDelegate.
  int numberOfRows(TableView&) override { return static_cast<int>(items_.size()); }
  std::shared_ptr<View> viewForRow(TableView& table, int row) override;
  std::shared_ptr<TableRowView> rowViewForRow(TableView& table, int row) override;
  double heightOfRow(TableView&, int row) override;
  bool shouldSelectRow(TableView&, int) override { return false; }
  // Drops (SessionListDrops.cpp).
  DragOperation validateDrop(TableView& table, DraggingInfo& info, int row, TableDropOperation op) override;
  bool acceptDrop(TableView& table, DraggingInfo& info, int row, TableDropOperation op) override;

  // ReorderCoordinator.
  bool rowIsHeader(int row) const override;
  std::vector<int> groupRows(int headerRow) const override;
  std::vector<int> agentClusterRows(int childRow) const override;
  std::optional<int> beginHeaderDrag(int originalRow) override;
  void endHeaderDrag() override;
  std::string dragToken(int row) const override;
  std::optional<int> rowForDragToken(const std::string& token) const override;

  static double heightOf(const DisplayItem& item);

 private:
  // Rebuilds from the model without comparing, then reports the layout change.
  void refreshItems();
  // With `onlyChangedRows`, a list of the same rows at the same heights makes
  // again only the rows whose key changed (a row with an equal key looks the
  // same); otherwise every row.
  void show(std::vector<DisplayItem> items, std::vector<std::string> key, bool onlyChangedRows = false);
  void applyPin(bool scroll);
  void jumpToPriority(const std::string& cwd);
  void toggleCollapse(const std::string& key);
  // The row the drag over the list carries; none when it names no row now.
  std::optional<int> sourceRow(DraggingInfo& info) const;
  std::shared_ptr<Menu> projectMenu(const std::string& cwd, const std::string& folder);
  std::shared_ptr<Menu> iconMenu(const std::string& cwd, HeaderCell* cell);
  void pinClicked(MenuItem& item);
  void hideClicked(MenuItem& item);
  // Fades the project's rows out at the next display pass, then runs
  // `completion`; at once when none of them has a row view.
  void fadeOutRows(const std::string& cwd, std::function<void()> completion);
  // The row views shown now of the project's header, sessions and agents.
  std::vector<TableRowView*> rowViewsOf(const std::string& cwd) const;
  void pickIconImage(const std::string& cwd);

  WidgetContext& ctx_;
  ListModel& model_;
  std::vector<DisplayItem> items_;
  std::vector<std::string> lastRenderKey_;
  bool rendered_ = false;  // no reload has shown anything yet
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<ReorderTableView> table_;
  std::shared_ptr<Label> emptyLabel_;
  std::int32_t pinnedShellPid_ = 0;
  std::optional<std::string> pinnedHeaderKey_;
  bool scrollPinOnce_ = false;
  std::optional<KBTarget> lastScrolledTarget_;
  bool kbActive_ = false;
  std::optional<std::string> iconEditCwd_;
  std::weak_ptr<View> iconEditCell_;
  std::shared_ptr<EmojiPicker> picker_;
  // The chooser of a project picture while it is open (the desktop's answers later).
  std::unique_ptr<OpenPanel> iconPanel_;
  ObserverToken settingsObserver_;
  // Hides asked for and not yet faded: the project and what runs after its fade.
  struct PendingFade {
    std::string cwd;
    std::function<void()> completion;
  };
  std::vector<PendingFade> pendingFades_;
  WeakPtrFactory<SessionListView> weak_{this};  // last
};

}  // namespace gp
