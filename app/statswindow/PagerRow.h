#pragma once
// The pager under the task list: "‹ 2 / 3 ›". An arrow that can step is in
// the accent colour and lights up under the pointer; one that cannot is grey
// and ignores the pointer. Flipped, 34 points high.
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class PagerArrow : public View {
 public:
  static constexpr double kWidth = 30;
  static constexpr double kHeight = 26;

  PagerArrow(WidgetContext& ctx, const std::string& glyph);

  void configure(bool enabled);
  void setOnClick(std::function<void()> fn) { onClick_ = std::move(fn); }

  Size intrinsicContentSize() const override { return {kWidth, kHeight}; }
  void layout() override;
  void updateLayer() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void mouseDown(const Event&) override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<Layer> fill_;
  std::shared_ptr<Label> glyph_;
  std::shared_ptr<TrackingArea> area_;
  std::function<void()> onClick_;
  bool enabled_ = true;
  bool hovering_ = false;
};

class PagerRow : public View {
 public:
  static constexpr double kHeight = 34;

  explicit PagerRow(WidgetContext& ctx);

  // `page` counts from 0; `onStep` gets −1 or +1.
  void configure(std::size_t page, std::size_t pages, std::function<void(int)> onStep);

  void layout() override;

 private:
  std::shared_ptr<PagerArrow> prev_;
  std::shared_ptr<PagerArrow> next_;
  std::shared_ptr<Label> label_;
  std::function<void(int)> onStep_;
};

}  // namespace gp
