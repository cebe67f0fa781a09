#pragma once
// The application's one colour panel (Application::sharedColorPanel): a
// small titled panel of swatches. Code sets its colour without hearing back;
// the user's picks go to the action, at every change while the pointer moves
// when continuous, else once on release.
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/Panel.h"

namespace gp {

class ColorSwatchView;

class ColorPanel : public Panel {
 public:
  static constexpr int kColumns = 6;
  static constexpr double kSwatchSize = 32;
  using Action = std::function<void(Color)>;

  explicit ColorPanel(Application& app);

  Color color() const { return color_; }
  // Shows a colour; the action is not sent.
  void setColor(Color color);
  // The target's action: where the user's picks go. None stops sending.
  void setAction(Action action) { action_ = std::move(action); }
  bool hasAction() const { return static_cast<bool>(action_); }
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool on) { continuous_ = on; }
  bool showsAlpha() const { return showsAlpha_; }
  void setShowsAlpha(bool on) { showsAlpha_ = on; }

  const std::vector<Color>& swatches() const { return swatches_; }
  // Where swatch `index` lies, in screen coordinates.
  Rect swatchRectOnScreen(int index) const;
  // The user chose a colour; `final` is false while the pointer still moves.
  void userDidPick(Color color, bool final);

  bool canBecomeKey() const override { return true; }
  void cancelOperation() override { close(); }

 private:
  friend class ColorSwatchView;
  Color color_ = Color::rgb(0, 0, 0);
  Action action_;
  bool continuous_ = true;
  bool showsAlpha_ = false;
  std::vector<Color> swatches_;
  std::shared_ptr<ColorSwatchView> view_;
};

}  // namespace gp
