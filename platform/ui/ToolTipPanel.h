#pragma once
// The small window that shows a tooltip: a rounded plate in the
// appearance's colours with the text wrapped at a fixed width. Borderless,
// non-activating and click-through, above menus, so it shows on every
// window server (an override-redirect window on X11) and in the
// presenter's pictures. Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Panel.h"

namespace gp {

class Label;

class ToolTipPanel : public Panel {
 public:
  static constexpr double kMaxWidth = 300;  // the plate's, padding included
  static constexpr double kPaddingX = 7;
  static constexpr double kPaddingY = 4;
  static constexpr double kCornerRadius = 5;
  static constexpr double kFontSize = 11;

  explicit ToolTipPanel(Application& app);

  bool canBecomeKey() const override { return false; }

  // Takes the text and sizes itself around it (top edge kept).
  void setText(const std::string& text);
  const std::string& text() const;
  // The size the plate takes for `text`.
  Size sizeFor(const std::string& text);

 private:
  std::shared_ptr<Label> label_;
};

}  // namespace gp
