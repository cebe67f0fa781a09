/*
 * Chooses an action's title and subtitle by testing for open alone. Any other action value falls
 * through to the jump texts, so a further action would read as the jump until it has a branch of
 * its own.
 */
#include "app/attention/HotKeyActionText.h"

#include "app/settings/Localization.h"

namespace gp {

std::string hotKeyTitle(HotKeyAction action, const AppSettings& settings) {
  if (action == HotKeyAction::open) return L(settings, "唤起会话列表", "Show session list");
  return L(settings, "跳到下一个待确认", "Jump to next needing attention");
}

std::string hotKeySubtitle(HotKeyAction action, const AppSettings& settings) {
  if (action == HotKeyAction::open) {
    return L(settings, "从托盘弹出会话列表，看都有哪些在跑", "Pop the session list from the tray to see what's running");
  }
  return L(settings,
           "先依次跳需确认的会话，再跳暂停的，最后跳已完成的；都跳完了再按一下，回到出发的地方",
           "Cycle through sessions needing attention first, then paused, then completed ones; "
           "press again once none are left to go back where you started");
}

}  // namespace gp
