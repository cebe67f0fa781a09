/*
 * Builds four tab buttons and keeps at most one of them on. A click or key equivalent runs
 * tabClicked(), which switches the buttons and then tells the owner; select() alone only switches
 * them. layout() shares the width equally.
 */
#include "app/widgets/BottomTabBar.h"

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/widgets/HairlineView.h"
#include "platform/ui/Event.h"

namespace gp {

namespace {
struct Tab {
  const char* symbol;
  const char* zh;
  const char* en;
};
constexpr Tab kTabs[] = {
    {"display", "会话", "Sessions"},
    {"chart.bar", "统计", "Stats"},
    {"clock.arrow.circlepath", "最近项目", "Recent"},
    {"gearshape", "设置", "Settings"},
};
}  // namespace

BottomTabBar::BottomTabBar(WidgetContext& ctx) : border_(std::make_shared<HairlineView>(ctx.settings(), true)) {
  setFlipped(true);
  border_->layer()->name = "border";
  addSubview(border_);
  for (int i = 0; i < 4; ++i) {
    auto b = std::make_shared<TabItemButton>(ctx, kTabs[i].symbol, L(ctx.settings(), kTabs[i].zh, kTabs[i].en), i);
    // Alt+digit switches tabs in Linux applications (Super+digit is the desktop's).
    b->setKeyEquivalent(std::to_string(i + 1), modifier::kOption);
    // The buttons live inside the bar.
    b->setAction([this, i](Control&) { tabClicked(i); });
    addSubview(b);
    buttons_.push_back(b);
  }
  // Agrees with an owner that starts on the first page; onSelect is not called for it.
  buttons_[0]->setOn(true);
}

void BottomTabBar::select(int index) {
  for (const auto& b : buttons_) b->setOn(b->index() == index);
}

void BottomTabBar::tabClicked(int index) {
  // The buttons switch first, so an owner that calls select() from onSelect has the last word.
  select(index);
  if (onSelect) onSelect(index);
}

void BottomTabBar::layout() {
  View::layout();
  const Size size = bounds().size;
  border_->setFrame(Rect::make(0, 0, size.width, 1));
  const double n = static_cast<double>(buttons_.size());
  // A bar 400 wide gives (400 - 20 - 18) / 4 = 90.5 for each button, at x 10, 106.5, 203 and
  // 299.5. Below 38 points the width stays 0 instead of turning negative.
  const double width = std::max(0.0, (size.width - 2 * kSideInset - kSpacing * (n - 1)) / n);
  const double height = std::max(0.0, size.height - 2 * kTopInset);
  double x = kSideInset;
  for (const auto& b : buttons_) {
    b->setFrame(Rect::make(x, kTopInset, width, height));
    x += width + kSpacing;
  }
}

}  // namespace gp
