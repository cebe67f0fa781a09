/*
 * Builds the five footer buttons from constant recipes and lays them out in one row. Each button
 * holds a pointer to one of the footer's public callbacks, so the owner may assign them after
 * construction. Showing or hiding the warning button only asks for a new layout, which shares the
 * width out again.
 */
#include "app/shell/PopoverFooter.h"

#include <algorithm>

#include "app/settings/Localization.h"

namespace gp {

namespace {
struct ButtonRecipe {
  const char* name;
  const char* symbol;
  const char* zh;
  const char* en;
  const char* tipZh;
  const char* tipEn;
};
constexpr ButtonRecipe kWarn{"warn", "exclamationmark.triangle", "", "", "开启跳转权限（辅助功能）",
                           "Enable jump permission (Accessibility)"};
constexpr ButtonRecipe kButtons[4] = {
    {"home", "macwindow", "主界面", "Home", "打开主界面 · 会话", "Open home · Sessions"},
    {"stats", "chart.bar", "统计", "Stats", "统计（任务 / 决定）", "Stats (tasks / decisions)"},
    {"recent", "clock.arrow.circlepath", "最近项目", "Recent", "最近项目", "Recent"},
    {"settings", "gearshape", "设置", "Settings", "设置（快捷键）", "Settings (hotkeys)"},
};

// The target is a member of the footer, which must therefore stay at its address while its buttons
// can be pressed.
std::shared_ptr<TabItemButton> makeButton(WidgetContext& ctx, const ButtonRecipe& recipe, std::function<void()>* target) {
  const AppSettings& s = ctx.settings();
  auto button = std::make_shared<TabItemButton>(ctx, recipe.symbol, recipe.en[0] ? L(s, recipe.zh, recipe.en) : "", 0);
  button->layer()->name = recipe.name;
  button->setToolTip(L(s, recipe.tipZh, recipe.tipEn));
  // The callback is read when the button is pressed, so it may be set later.
  button->setAction([target](Control&) {
    if (*target) (*target)();
  });
  return button;
}
}  // namespace

PopoverFooter::PopoverFooter(WidgetContext& ctx) {
  setFlipped(true);
  layer()->name = "footer";
  warn_ = makeButton(ctx, kWarn, &onFixPermission);
  warn_->setWarn(true);
  warn_->setHidden(true);
  addSubview(warn_);
  // Same order as kButtons: the index pairs each recipe with its callback.
  std::function<void()>* targets[4] = {&onOpenWindow, &onOpenStats, &onOpenRecent, &onOpenSettings};
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = makeButton(ctx, kButtons[i], targets[i]);
    addSubview(buttons_[i]);
  }
}

void PopoverFooter::setWarningShown(bool shown) {
  // Hidden differing from shown means the button is already in the wanted state.
  if (warn_->isHidden() != shown) return;
  warn_->setHidden(!shown);
  setNeedsLayout();
}

void PopoverFooter::layout() {
  View::layout();
  const Size size = bounds().size;
  double x = 0;
  if (!warn_->isHidden()) {
    warn_->setFrame(Rect::make(0, 0, kWarnWidth, size.height));
    x = kWarnWidth + kSpacing;
  }
  // At width 300 each button gets (300 - 12) / 4 = 72 points, or (300 - 42 - 12) / 4 = 61.5 beside
  // the warning.
  const double each = std::max(0.0, (size.width - x - 3 * kSpacing) / 4);
  for (const auto& button : buttons_) {
    button->setFrame(Rect::make(x, 0, each, size.height));
    x += each + kSpacing;
  }
}

}  // namespace gp
