#pragma once
// A named symbol of the catalogue, tinted and drawn at the view's own
// backing scale, so it stays crisp in any window. As large as the symbol at
// its point size; drawn centred, scaled down to fit a smaller frame. An
// unknown name draws nothing and has no size.
#include <string>

#include "platform/graphics/FontDescriptor.h"
#include "platform/ui/View.h"

namespace gp {

class SymbolView : public View {
 public:
  // `description` says what the symbol means to someone who cannot see it.
  SymbolView(std::string name, double pointSize, FontWeight weight, DynamicColor tint,
             std::string description = {});

  const std::string& symbol() const { return name_; }
  void setSymbol(std::string name);
  void setTint(const DynamicColor& tint);
  const std::string& description() const { return description_; }

  Size intrinsicContentSize() const override;
  void updateLayer() override;

 private:
  std::string name_;
  double pointSize_;
  FontWeight weight_;
  DynamicColor tint_;
  std::string description_;
  // What the contents show, so a display without a change draws nothing anew.
  std::string drawnName_;
  Color drawnTint_;
  double drawnScale_ = 0;
};

}  // namespace gp
