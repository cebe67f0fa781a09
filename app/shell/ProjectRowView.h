#pragma once
// One folder of the Recent tab, 52 points high: the folder icon, its name
// and its path (home as "~"), and on the right either how long ago it was
// last seen or, while sessions run there, the "Open" badge; a pin marks a
// pinned folder. Hovering lights the row and trades those for the pin (or
// unpin) and remove buttons; a click elsewhere on the row opens the folder.
// Flipped. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/core/ProjectHistoryStore.h"
#include "app/widgets/GlassButton.h"
#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class FolderIcon;

class ProjectRowView : public View {
 public:
  static constexpr double kHeight = 52;
  // How long the row says why its folder did not open.
  static constexpr double kProblemSeconds = 8;

  // `time` is the relative time of the entry's lastSeen; `home` is abbreviated to "~".
  ProjectRowView(WidgetContext& ctx, const ProjectHistoryEntry& entry, bool open, std::string time,
                 const std::string& home);
  ~ProjectRowView() override;

  std::function<void(const std::string& path)> onOpen;
  std::function<void(const std::string& path, bool pinned)> onPin;
  std::function<void(const std::string& path)> onDelete;

  const std::string& path() const { return path_; }
  bool isOpen() const { return isOpen_; }
  void setOpen(bool open) { isOpen_ = open; }
  bool isPinned() const { return pinned_; }
  bool isHovering() const { return hovering_; }
  // Shows and hides the parts for the hover, pinned and open state.
  void applyVisibility();
  // Says on the row, in place of its path, time and badge, why its folder
  // did not open (in the colour of "needs"; the tool tip holds it whole)
  // for kProblemSeconds, then shows them again.
  void showProblem(const std::string& text);
  bool showsProblem() const { return !problemLabel_->isHidden(); }
  const Label& problemLabel() const { return *problemLabel_; }

  // The two hover buttons' actions.
  void pinClicked();
  void deleteClicked();

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
  void layout() override;
  void updateLayer() override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void mouseDown(const Event&) override {}
  void mouseUp(const Event& e) override;

 private:
  WidgetContext& ctx_;
  std::string path_;
  bool hovering_ = false;
  bool isOpen_ = false;
  bool pinned_ = false;
  std::shared_ptr<FolderIcon> icon_;
  std::shared_ptr<Label> nameLabel_, pathLabel_, timeLabel_, openLabel_, problemLabel_;
  std::shared_ptr<View> openBadge_, openDot_;
  std::shared_ptr<SymbolView> pinIndicator_;
  std::shared_ptr<GlassButton> pinButton_, deleteButton_;
  LoopHandle problemTimer_;
  WeakPtrFactory<ProjectRowView> weak_{this};  // last
};

}  // namespace gp
