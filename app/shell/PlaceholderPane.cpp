/*
 * Builds one label for the tab's title and centres it at its natural size on each layout pass.
 */
#include "app/shell/PlaceholderPane.h"

#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

PlaceholderPane::PlaceholderPane(std::string title) : title_(std::make_shared<Label>(std::move(title))) {
  layer()->name = "placeholder";
  title_->setFont(Theme::rounded(15));
  title_->setTextColor(colors::kTertiaryLabel);
  title_->layer()->name = "title";
  addSubview(title_);
}

void PlaceholderPane::layout() {
  View::layout();
  const Size size = bounds().size, t = title_->intrinsicContentSize();
  // A title wider than the pane overhangs both sides evenly: 60 points in 40 give x = -10.
  title_->setFrame(Rect::make((size.width - t.width) / 2, (size.height - t.height) / 2, t.width, t.height));
}

}  // namespace gp
