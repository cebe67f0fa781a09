#pragma once
// The slim bar under the session list that keeps hidden projects within
// reach: their number with "Restore", or for 5 s after a hide that
// project's name with "Undo"; hidden and 0 high otherwise. The owner calls
// update() after every refresh and showUndo() when the user hides a
// project, and relays itself out on onHeightChange.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/HiddenBarModel.h"
#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class HiddenBar : public View {
 public:
  static constexpr double barHeight = HiddenBarModel::barHeight;

  explicit HiddenBar(WidgetContext& ctx);

  std::function<void()> onOpenHidden;
  std::function<void(const std::string& cwd)> onUndo;
  std::function<void()> onHeightChange;

  void update(int count) { model_->update(count); }
  void showUndo(const std::string& folder, const std::string& cwd, bool onboarding) {
    model_->showUndo(folder, cwd, onboarding);
  }
  void clearUndo() { model_->clearUndo(); }
  // The button's action.
  void actionTapped();

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, model_->height()}; }
  void layout() override;
  void updateLayer() override;
  void resetCursorRects() override;

 private:
  void render();

  WidgetContext& ctx_;
  std::shared_ptr<HiddenBarModel> model_;
  std::shared_ptr<Layer> pill_;
  std::shared_ptr<SymbolView> icon_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Button> button_;
  struct Shown {
    bool visible = false;
    std::string label, button;
    DynamicColor accent;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace gp
