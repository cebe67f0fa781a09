#pragma once
// A small square check box that shows a state it does not own: an empty box
// with a grey border, or a green box with a white tick. A click only tells
// the owner (onClick); the owner decides what the box shows next, so a
// request that takes effect later (a permission granted elsewhere) shows
// when the owner next paints it.
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/SymbolView.h"
#include "platform/ui/View.h"

namespace gp {

class SquareToggle : public View {
 public:
  static constexpr double kSide = 24;
  static constexpr double kCornerRadius = 6;
  static constexpr double kBorderWidth = 1.5;
  static constexpr double kMarkPointSize = 13;

  // `markDescription` says what the tick means to someone who cannot see it.
  explicit SquareToggle(std::string markDescription = {});

  std::function<void()> onClick;

  // Green with a tick (when `withMark`) or empty with a grey border; the
  // state it already shows changes nothing.
  void setGranted(bool granted, bool withMark = true);
  bool isGranted() const { return granted_; }

  Size intrinsicContentSize() const override { return {kSide, kSide}; }
  void layout() override;
  void updateLayer() override;

 private:
  bool granted_ = false;
  bool withMark_ = true;
  std::shared_ptr<SymbolView> check_;
};

}  // namespace gp
