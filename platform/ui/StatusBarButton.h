#pragma once
// The button of a status item: an image and a title side by side, drawn in
// the bar's appearance, highlighted while pressed. It sends its action on
// the mouse events named by sendActionOn (left mouse up by default); the
// application's current event then says which one it was.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Event.h"
#include "platform/ui/View.h"

namespace gp {

class StatusItem;

class StatusBarButton : public View {
 public:
  static constexpr double kHorizontalPadding = 6;
  static constexpr double kImageTitleGap = 4;
  using Action = std::function<void(StatusBarButton&)>;

  explicit StatusBarButton(StatusItem& item);

  StatusItem& item() const { return item_; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image);
  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  void sendActionOn(EventMask mask) { sendOn_ = mask; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on);
  // As if clicked: opens the item's menu when it has one, else sends the action.
  void performClick();

  Size intrinsicContentSize() const override;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseUp(const Event& e) override;
  void rightMouseDown(const Event& e) override;
  void rightMouseUp(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;
  void viewDidChangeEffectiveAppearance() override { setNeedsDisplay(); }

 private:
  void press(const Event& e);
  void release(const Event& e);
  void send();

  StatusItem& item_;
  std::string title_;
  std::shared_ptr<const Image> image_;
  Action action_;
  EventMask sendOn_ = maskOf(EventType::LeftMouseUp);
  bool highlighted_ = false;
};

}  // namespace gp
