#include "app/core/AccessibilityPrompt.h"

#include "app/settings/AppSettings.h"
#include "app/settings/Localization.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

constexpr const char* kInformativeZh =
    "Glimmerpod 需要「辅助功能」权限，才能在你点击会话时把对应的 VSCode 窗口抬到最前 —— "
    "尤其是跨显示器、或目标窗口在另一个工作区或全屏时。\n\n"
    "⚠️ 未开启时无法使用：\n"
    "• 点列表 / 通知横幅跳转到另一台屏幕（或全屏）上的 VSCode 窗口\n"
    "• 多窗口时只能切到当前最前那个，点谁都跳不准\n\n"
    "✅ 不受影响：状态监控、通知横幅、提示音照常工作。\n\n"
    "开启：在桌面设置的「辅助功能」里打开辅助技术支持。";

constexpr const char* kInformativeEn =
    "Glimmerpod needs Accessibility permission to bring the matching VSCode window to the front "
    "when you click a session — especially across displays, or when the target window sits on "
    "another workspace or in full screen.\n\n"
    "⚠️ Without it:\n"
    "• Clicking a row / notification banner can't reach a VSCode window on another screen (or in "
    "full screen)\n"
    "• With several windows open, only the frontmost one is reachable — every click lands on the "
    "wrong one\n\n"
    "✅ Unaffected: status monitoring, notification banners and sounds keep working.\n\n"
    "To enable: turn on assistive technologies in your desktop's accessibility settings.";

}  // namespace

AccessibilityPrompt::AccessibilityPrompt(Accessibility& accessibility, Workspace& workspace,
                                         AlertPresenter& alerts, const AppSettings& settings,
                                         pid_t ownPid)
    : accessibility_(accessibility),
      workspace_(workspace),
      alerts_(alerts),
      settings_(settings),
      ownPid_(ownPid) {}

AlertContent AccessibilityPrompt::content(const AppSettings& settings) {
  AlertContent alert;
  alert.style = AlertContent::Style::warning;
  alert.message = L(settings, "需要开启「辅助功能」权限", "Accessibility permission needed");
  alert.informative = L(settings, kInformativeZh, kInformativeEn);
  alert.buttons = {L(settings, "打开辅助功能设置", "Open Accessibility settings"),
                   L(settings, "稍后", "Later")};
  return alert;
}

bool AccessibilityPrompt::requestIfNeeded() {
  if (accessibility_.isTrusted(false) || promptedForAX_) return false;
  promptedForAX_ = true;
  present();
  return true;
}

void AccessibilityPrompt::present() {
  if (accessibility_.isTrusted(false)) return;
  // Our own process may not be a listed application (headless); then the
  // alert simply shows where it is.
  (void)workspace_.activate(ownPid_, ActivateIgnoringOtherApps);
  if (alerts_.runModal(content(settings_)) == 0) (void)workspace_.openURL(kSettingsURL);
}

}  // namespace gp
