#pragma once
// The application's one colour panel (Application::sharedColorPanel): a
// small titled panel with a saturation and brightness area, a hue strip, a
// preview beside a "#RRGGBB" field, and a row of recent colours. Code sets
// its colour without hearing back; the user's picks go to the action, at
// every change while the pointer moves when continuous, else once on release
// (a key press or a typed colour is one finished pick).
//
// The colour showing when the panel goes away joins the recent colours when
// the user picked it (newest first, a colour already there moves to the
// front; the row never changes while the panel shows); before any, the row
// holds six plain starting colours. Keys: Tab and Shift-Tab go round the
// area, the strip, the field and the row; arrows move within each (Shift:
// ten steps); Return or Space picks a recent colour; Escape closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/ColorHsb.h"
#include "platform/ui/Panel.h"

namespace gp {

class ColorChooserView;

class ColorPanel : public Panel {
 public:
  static constexpr int kColumns = 6;  // recent colours kept and shown
  static constexpr double kSwatchSize = 32;
  using Action = std::function<void(Color)>;

  explicit ColorPanel(Application& app);

  Color color() const { return color_; }
  // The chooser's own coordinates; a grey keeps the hue it was reached from.
  const Hsb& hsb() const { return hsb_; }
  // Shows a colour; the action is not sent.
  void setColor(Color color);
  // The target's action: where the user's picks go. None stops sending.
  void setAction(Action action) { action_ = std::move(action); }
  bool hasAction() const { return static_cast<bool>(action_); }
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool on) { continuous_ = on; }

  // The recent colours, newest first.
  const std::vector<Color>& swatches() const { return recent_; }
  // Where swatch `index` lies, in screen coordinates.
  Rect swatchRectOnScreen(int index) const;
  // The saturation (left to right) and brightness (bottom to top) area, and
  // the hue strip (left to right), in screen coordinates.
  Rect planeRectOnScreen() const;
  Rect hueRectOnScreen() const;

  // The user chose a colour; `final` is false while the pointer still moves.
  void userDidPick(Color color, bool final);
  // The same in the chooser's coordinates (the area and the strip).
  void userDidPickHsb(Hsb hsb, bool final);

  bool canBecomeKey() const override { return true; }
  void cancelOperation() override { close(); }

 protected:
  void didOrderIn() override;
  void didOrderOut() override;

 private:
  void show(Color color, Hsb hsb);
  void send(bool final);

  Color color_ = Color::rgb(0, 0, 0);
  Hsb hsb_;
  Action action_;
  bool continuous_ = true;
  bool userPicked_ = false;  // since the panel last came up or was set
  std::vector<Color> recent_;
  std::shared_ptr<ColorChooserView> view_;
};

}  // namespace gp
