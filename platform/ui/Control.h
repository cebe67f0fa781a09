#pragma once
// A view the user operates: enabled or not, with an action that runs when
// it is used. The action is a callback, or a method of a target held weakly
// (a target that is gone makes the action do nothing).
#include <functional>
#include <memory>

#include "platform/graphics/FontDescriptor.h"
#include "platform/ui/View.h"

namespace gp {

enum class ControlState { Off, On, Mixed };

class Control : public View {
 public:
  using Action = std::function<void(Control&)>;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isHighlighted() const { return highlighted_; }
  // Continuous controls act while they are being changed, not only at the end.
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool on) { continuous_ = on; }

  void setAction(Action action) { action_ = std::move(action); }
  template <typename T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*method)(Control&)) {
    std::weak_ptr<T> weak = target;
    action_ = [weak, method](Control& sender) {
      if (auto t = weak.lock()) ((*t).*method)(sender);
    };
  }
  bool hasAction() const { return static_cast<bool>(action_); }
  // Runs the action; false when there is none.
  bool sendAction();

  const FontDescriptor& font() const { return font_; }
  void setFont(const FontDescriptor& font);

 protected:
  Control();
  explicit Control(std::shared_ptr<Layer> layer);
  void setHighlighted(bool on);
  // Enabled, highlighted, font or appearance changed: restyle.
  virtual void stateChanged() { setNeedsDisplay(); }
  void viewDidChangeEffectiveAppearance() override { stateChanged(); }

 private:
  bool enabled_ = true;
  bool highlighted_ = false;
  bool continuous_ = false;
  Action action_;
  FontDescriptor font_ = FontDescriptor::system(13);
};

}  // namespace gp
