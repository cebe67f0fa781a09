/*
 * Shows the hidden folders by throwing away its subviews and building new ones from the settings
 * on each rebuild. A restore button changes the settings and then queues a rebuild, which also
 * tells the owner if the card's height has changed. Both the height and the frames derive from the
 * folder count, so folders_ and cards_ have to be filled together.
 */
#include "app/settingswindow/HiddenSessionsCard.h"

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/HiddenFolderCard.h"
#include "app/widgets/TextButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace gp {

HiddenSessionsCard::HiddenSessionsCard(WidgetContext& ctx, std::string home) : ctx_(ctx), home_(std::move(home)) {
  layer()->name = "hiddenSessions";
  setIdentifier("hiddenSessions");
  setFlipped(true);
  rebuild();
}

// One folder gives 20 + 62 + 12 = 94 and two give 156; the width plays no part because rows have a
// fixed height.
double HiddenSessionsCard::heightForWidth(double) const {
  if (folders_.empty()) return 0;
  return kHeaderHeight + static_cast<double>(folders_.size()) * (kSpacing + kRowHeight) + kBottom;
}

void HiddenSessionsCard::rebuild() {
  // Taken before folders_ is replaced, for the comparison at the end.
  const double before = heightForWidth(0);
  // Removing a view changes the subview list, so the loop runs over a copy.
  for (const auto& v : std::vector<std::shared_ptr<View>>(subviews())) v->removeFromSuperview();
  cards_.clear();
  header_.reset();
  restoreAll_.reset();
  AppSettings& s = ctx_.settings();
  const std::set<std::string> hidden = s.hiddenCwds();
  folders_.assign(hidden.begin(), hidden.end());  // a set iterates in ascending order
  setHidden(folders_.empty());
  if (!folders_.empty()) {
    header_ = std::make_shared<Label>(L(s, "已隐藏 · ", "Hidden · ") + std::to_string(folders_.size()));
    header_->layer()->name = "hiddenHeader";
    header_->setFont(Theme::font(12, FontWeight::Semibold));
    header_->setTextColor(colors::kSecondaryLabel);
    addSubview(header_);
    if (folders_.size() > 1) {
      restoreAll_ = std::make_shared<TextButton>(ctx_, L(s, "全部恢复", "Restore All"));
      restoreAll_->setIdentifier("restoreAll");
      // The settings are captured by reference and must outlive the card.
      restoreAll_->setAction([this, &s](Control&) {
        s.setHiddenCwds({});
        rebuildSoon();
      });
      addSubview(restoreAll_);
    }
    for (const std::string& cwd : folders_) {
      auto card = std::make_shared<HiddenFolderCard>(ctx_, cwd, home_);
      // The path is captured by value, since a rebuild reassigns folders_.
      card->onRestore = [this, &s, cwd] {
        s.unhide(cwd);
        rebuildSoon();
      };
      cards_.push_back(card);
      addSubview(card);
    }
  }
  setNeedsLayout();
  // Swapping one hidden folder for another keeps the height and calls nothing. The rebuild in the
  // constructor is silent too, as heightDidChange is not set yet.
  if (heightForWidth(0) != before && heightDidChange) heightDidChange();
}

// A button's action must not destroy the button: the rebuild waits for the
// loop's next turn, and a card gone by then rebuilds nothing.
void HiddenSessionsCard::rebuildSoon() {
  ctx_.loop().async(weak_.bind([](HiddenSessionsCard& self) { self.rebuild(); }));
}

void HiddenSessionsCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  if (header_) {
    const Size h = header_->intrinsicContentSize();
    header_->setFrame(Rect::make(0, (kHeaderHeight - h.height) / 2, h.width, h.height));
  }
  if (restoreAll_) {
    const Size b = restoreAll_->intrinsicContentSize();
    restoreAll_->setFrame(Rect::make(w - b.width, (kHeaderHeight - b.height) / 2, b.width, b.height));
  }
  // Rows start at y 28, 90, 152 and so on; with one row the bottom is at 82, and kBottom brings
  // that to the 94 of heightForWidth.
  double y = kHeaderHeight + kSpacing;
  for (const auto& card : cards_) {
    card->setFrame(Rect::make(0, y, w, kRowHeight));
    y += kRowHeight + kSpacing;
  }
}

}  // namespace gp
