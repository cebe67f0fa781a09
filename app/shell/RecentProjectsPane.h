#pragma once
// The main window's Recent tab: the folders of the project history, pinned
// first, then the most recently seen, one ProjectRowView each in a scroll
// view, with their number at the top left and the add button at the top
// right (an open panel for folders, several at once); a centred hint when
// the history is empty. refresh() rebuilds the rows from the history (the
// window calls it whenever the tab is shown); updateOpenState() only moves
// the "Open" badges while the tab shows. Pinning, unpinning and removing
// change the history, then rebuild. Flipped. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/ProjectHistory.h"
#include "app/shell/ProjectRowView.h"
#include "app/widgets/GlassButton.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace gp {

class RecentProjectsPane : public View {
 public:
  static constexpr double kRowSpacing = 4;

  // The history must outlive the pane; `home` is shown as "~" in paths.
  RecentProjectsPane(WidgetContext& ctx, Application& app, ProjectHistory& history, Calendar calendar,
                     std::string home);
  ~RecentProjectsPane() override;

  // A row was clicked: open that folder. The answer, when there is one, is
  // what keeps it from opening: the row says so.
  std::function<std::optional<std::string>(const std::string& path)> onOpen;

  // Keeps the set of folders with live sessions and builds every row again.
  void refresh(const std::set<std::string>& openCwds);
  // Moves the open badges of the rows there are, while the window shows.
  void updateOpenState(const std::set<std::string>& openCwds);
  // The add button's action.
  void addClicked();

  const std::vector<std::shared_ptr<ProjectRowView>>& rows() const { return rows_; }
  const std::set<std::string>& openCwds() const { return openCwds_; }
  Label& countLabel() const { return *countLabel_; }
  Label& emptyLabel() const { return *emptyLabel_; }
  GlassButton& addButton() const { return *addButton_; }
  ScrollView& scrollView() const { return *scroll_; }

  void layout() override;

 private:
  void placeRows();

  WidgetContext& ctx_;
  Application& app_;
  ProjectHistory& history_;
  Calendar calendar_;
  std::string home_;
  std::set<std::string> openCwds_;
  std::shared_ptr<GlassButton> addButton_;
  std::shared_ptr<Label> countLabel_, emptyLabel_;
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<View> document_;
  std::vector<std::shared_ptr<ProjectRowView>> rows_;
  std::unique_ptr<OpenPanel> panel_;
  WeakPtrFactory<RecentProjectsPane> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
