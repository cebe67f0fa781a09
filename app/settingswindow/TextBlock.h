#pragma once
// A line of text on the Settings page: a section header (one line, as wide
// as its text) or a note that wraps across the column.
#include <memory>
#include <string>

#include "app/settingswindow/PageBlock.h"
#include "platform/ui/Label.h"

namespace gp {

class TextBlock : public PageBlock {
 public:
  enum class Kind { header, wrapping };

  TextBlock(Kind kind, std::string text, const FontDescriptor& font, const DynamicColor& color);

  Kind kind() const { return kind_; }
  Label& label() const { return *label_; }

  double heightForWidth(double width) const override;
  std::optional<double> naturalWidth() const override;
  void layout() override;

 private:
  Kind kind_;
  std::shared_ptr<Label> label_;
};

}  // namespace gp
