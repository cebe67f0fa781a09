#pragma once
// One emoji of the picker's grid: the emoji centred in a rounded cell that
// lights up under the pointer and shows the pointing hand. A press is
// swallowed; the release inside the cell picks the emoji.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class EmojiCell : public View {
 public:
  static constexpr double kCornerRadius = 8;
  static constexpr double kEmojiSize = 19;
  static constexpr double kHoverAlpha = 0.14;

  explicit EmojiCell(std::string emoji);

  const std::string& emoji() const { return emoji_; }
  std::function<void(const std::string&)> onPick;
  bool isHovered() const { return hovered_; }
  Label& field() const { return *field_; }

  void layout() override;
  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override;
  void mouseExited(const Event& e) override;
  void mouseDown(const Event&) override {}
  void mouseUp(const Event& e) override;
  void resetCursorRects() override;

 private:
  std::string emoji_;
  std::shared_ptr<Label> field_;
  bool hovered_ = false;
};

}  // namespace gp
