/*
 * Turns a recorder phase and combination into one complete look, built afresh on each call with no
 * state kept. Idle returns early with the neutral card colours, while the two recording phases
 * share a fill and border and differ in their title.
 */
#include "app/attention/HotKeyRecorderLook.h"

#include "app/attention/HotKeyDisplay.h"
#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

RecorderLook recorderLook(RecorderPhase phase, const std::optional<HotKeyCombo>& combo,
                          const AppSettings& s, const KeyNames& keys) {
  RecorderLook look;
  look.font = Theme::rounded(12.5, FontWeight::Semibold);
  if (phase == RecorderPhase::idle) {
    look.fill = Theme::cardFill(s);
    look.border = Theme::hairline(s);
    if (combo) {
      look.title = displayText(*combo, keys);
      look.titleColor = colors::kLabel;
    } else {
      look.title = L(s, "未设置", "Not set");
      look.titleColor = colors::kSecondaryLabel;
    }
    return look;
  }
  // The combination is not read past this point, so one set during recording shows only when the
  // phase is idle again.
  look.fill = Theme::cardFillHover(s);
  look.border = Status::accent(SessionStatus::working, s).withAlpha(0.6);
  if (phase == RecorderPhase::recording) {
    look.title = L(s, "按下快捷键…", "Press shortcut…");
    look.titleColor = Status::accent(SessionStatus::working, s);
  } else {
    look.title = L(s, "需配合修饰键", "Needs a modifier");
    // Replaces the 12.5 font chosen at the top with a slightly smaller one.
    look.font = Theme::rounded(12, FontWeight::Semibold);
    look.titleColor = Status::accent(SessionStatus::needs, s);
  }
  return look;
}

std::string recorderToolTip(const AppSettings& s) {
  return L(s, "点击后按下组合键绑定；Esc 取消，Backspace 清除",
           "Click, then press a key combo to bind; Esc to cancel, Backspace to clear");
}

}  // namespace gp
