#pragma once
// One status of the "Per-status styles" card: the status's dot and name on
// the left and a pop-up of the ring styles on the right. A click on the name
// asks to preview that status (onNameClicked); a pick in the pop-up hands
// over the picked title (onStylePicked), which the card matches back to a
// style. While it is the status being edited the row is tinted in the
// status's colour.
#include <functional>
#include <memory>
#include <string>

#include "app/settings/SessionStatus.h"
#include "app/widgets/StatusDot.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/View.h"

namespace gp {

class RingStyleRow : public View {
 public:
  static constexpr double kHeight = 34;
  static constexpr double kPopUpWidth = 130;

  RingStyleRow(WidgetContext& ctx, SessionStatus status);

  std::function<void()> onNameClicked;
  std::function<void(const std::string& title)> onStylePicked;

  SessionStatus status() const { return status_; }
  Label& name() const { return *name_; }
  PopUpButton& popup() const { return *popup_; }
  StatusDot& dot() const { return *dot_; }

  void setHighlighted(bool on);
  bool isHighlighted() const { return highlighted_; }

  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  SessionStatus status_;
  bool highlighted_ = false;
  std::shared_ptr<StatusDot> dot_;
  std::shared_ptr<Label> name_;
  std::shared_ptr<PopUpButton> popup_;
};

}  // namespace gp
