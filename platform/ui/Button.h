#pragma once
// A push button, toggle, check box or radio button: a title (plain or
// attributed) and an image inside a backing, an optional tint, a state for
// the kinds that keep one, and a key equivalent that clicks it.
//
// The button draws with three sublayers at the bottom of its layer (backing,
// image, title) and never changes its own layer's properties, so a view
// built on it may style that layer freely.
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"

namespace gp {

enum class ButtonStyle { Rounded, RegularSquare, Inline, Recessed, Circular };
enum class ButtonType { MomentaryPushIn, Toggle, Checkbox, Radio };
enum class ImagePosition { NoImage, ImageOnly, ImageLeft, ImageRight, ImageAbove, ImageBelow, ImageOverlaps };

class Button : public Control {
 public:
  Button();
  explicit Button(std::string title);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(std::optional<AttributedString> title);
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image);
  void setImagePosition(ImagePosition position);

  void setButtonStyle(ButtonStyle style);
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered);
  // Colours the image (as a template) and a plain title.
  const std::optional<DynamicColor>& contentTintColor() const { return tint_; }
  void setContentTintColor(std::optional<DynamicColor> color);
  // Fills the backing instead of the default control colour.
  void setBackingColor(std::optional<DynamicColor> color);

  void setButtonType(ButtonType type);
  ControlState state() const { return state_; }
  void setState(ControlState state);

  // Characters as a key produces them without modifiers ("\r" for Return),
  // and the shortcut modifiers that must be down with them.
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key, Modifiers modifiers = 0);
  Modifiers keyEquivalentModifierMask() const { return keyModifiers_; }

  // Acts as if clicked: changes the state of toggles, check boxes and radio
  // buttons, then sends the action. Nothing when disabled.
  void performClick();

  const Layer& backingLayer() const { return *backing_; }
  const Layer& imageLayer() const { return *imageLayer_; }
  const TextLayer& titleLayer() const { return *titleLayer_; }

  Size intrinsicContentSize() const override;
  double firstBaselineOffsetFromTop() const override;
  void layout() override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;
  bool performKeyEquivalent(const Event& e) override;

 protected:
  void stateChanged() override;
  // Setters, clicks and state changes only mark the button; its backing,
  // image and title layers follow here, in the display pass.
  void updateLayer() override;

 private:
  struct Geometry;
  Size contentSize() const;
  Size titleSize() const;
  Size imageSize() const;
  bool showsImage() const;
  bool showsTitle() const;
  AttributedString titleText() const;
  void contentChanged();
  void place();
  bool inside(const Event& e) const;

  std::string title_;
  std::optional<AttributedString> attributedTitle_;
  std::shared_ptr<const Image> image_;
  ImagePosition imagePosition_ = ImagePosition::ImageLeft;
  ButtonStyle buttonStyle_ = ButtonStyle::Rounded;
  bool bordered_ = true;
  std::optional<DynamicColor> tint_, backingColor_;
  ButtonType type_ = ButtonType::MomentaryPushIn;
  ControlState state_ = ControlState::Off;
  std::string keyEquivalent_;
  Modifiers keyModifiers_ = 0;
  bool tracking_ = false;

  std::shared_ptr<Layer> backing_;
  std::shared_ptr<ShapeLayer> mark_;  // the tick of a check box, the dot of a radio button
  std::shared_ptr<Layer> imageLayer_;
  std::shared_ptr<TextLayer> titleLayer_;
  mutable std::optional<Size> titleSize_;
};

}  // namespace gp
