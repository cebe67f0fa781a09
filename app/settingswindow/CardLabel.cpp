/*
 * Makes labels with text, font and colour already set; the caller still has to add them to a view
 * and give them a frame.
 */
#include "app/settingswindow/CardLabel.h"

namespace gp {

std::shared_ptr<Label> cardLabel(const std::string& text, const FontDescriptor& font, const DynamicColor& color,
                                 const char* name) {
  auto l = std::make_shared<Label>(text);
  l->setFont(font);
  l->setTextColor(color);
  l->setTruncation(TruncationMode::Tail);
  // A null name leaves the layer's name as the label's own constructor set it.
  if (name) l->layer()->name = name;
  return l;
}

std::shared_ptr<WrappingLabel> wrappingCardLabel(const std::string& text, const FontDescriptor& font,
                                                 const DynamicColor& color, const char* name) {
  auto l = std::make_shared<WrappingLabel>(text);
  l->setFont(font);
  l->setTextColor(color);
  if (name) l->layer()->name = name;
  return l;
}

}  // namespace gp
