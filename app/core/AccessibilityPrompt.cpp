/*
 * Asks for the accessibility permission through a modal alert and passes a yes on to the system.
 * Start-up comes in through requestIfNeeded(), which adds the once-per-run rule and then calls
 * present(); a direct call to present() skips that rule and leaves the flag alone.
 */
#include "app/core/AccessibilityPrompt.h"

#include "app/settings/AppSettings.h"
#include "app/settings/Localization.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

constexpr const char* kInformativeZh =
    "VS Code、Cursor、Windsurf 只在桌面的辅助功能开启时公开终端窗格，"
    "Glimmerpod 才能把落点高亮圈画在你跳到的那个终端窗格上。\n\n"
    "⚠️ 未开启时：高亮圈圈住整个编辑器窗口，常驻高亮圈不显示。\n\n"
    "✅ 不受影响：状态监控、跳转、通知横幅、提示音照常工作。\n\n"
    "开启后请重启编辑器。";

constexpr const char* kInformativeEn =
    "VS Code, Cursor and Windsurf show their terminal panes only while the desktop's "
    "accessibility is on; Glimmerpod needs them to draw the landing ring around the terminal "
    "pane you jumped to.\n\n"
    "⚠️ Without it: the ring goes around the whole editor window, and the always-on rings "
    "stay hidden.\n\n"
    "✅ Unaffected: status monitoring, jumps, notification banners and sounds keep working.\n\n"
    "Restart the editors once it is on.";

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
  alert.message = L(settings, "桌面的辅助功能未开启", "The desktop's accessibility is off");
  alert.informative = L(settings, kInformativeZh, kInformativeEn);
  // The order counts: present() takes index 0 as consent, so the button that turns accessibility
  // on must stay first.
  alert.buttons = {L(settings, "开启辅助功能", "Turn on accessibility"),
                   L(settings, "稍后", "Later")};
  return alert;
}

bool AccessibilityPrompt::requestIfNeeded() {
  if (!accessibility_.asksAtLaunch() || accessibility_.isTrusted(false) || promptedForAX_) return false;
  // Set before the alert because runModal() returns only once the user has answered; a second call
  // made meanwhile already gets false.
  promptedForAX_ = true;
  present();
  return true;
}

void AccessibilityPrompt::present() {
  // Passing false only asks for the state; true, used below, also prompts for the permission.
  if (accessibility_.isTrusted(false)) return;
  // Our own process may not be a listed application (headless); then the
  // alert simply shows where it is.
  (void)workspace_.activate(ownPid_, ActivateIgnoringOtherApps);
  // Only button 0 goes further: "Later" (1) and an alert that could not be shown (-1) both leave
  // the permission as it is.
  if (alerts_.runModal(content(settings_)) == 0) (void)accessibility_.isTrusted(true);
}

}  // namespace gp
