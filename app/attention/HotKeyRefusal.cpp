/*
 * Builds the refusal alert from a headline with the refused combination and a body of up to two
 * sentences: who holds it, then what the action is left with.
 */
#include "app/attention/HotKeyRefusal.h"

#include "app/attention/HotKeyActionText.h"
#include "app/attention/HotKeyDisplay.h"
#include "app/settings/Localization.h"

namespace gp {

AlertContent refusalAlert(const HotKeyRefusal& r, const AppSettings& settings, const KeyNames& keys) {
  const std::string refused = displayText(r.refused, keys);
  const std::string action = hotKeyTitle(r.action, settings);
  AlertContent alert;
  alert.style = AlertContent::Style::warning;
  alert.message = L(settings, "快捷键 " + refused + " 已被占用", refused + " is already in use");

  std::string holder;
  if (r.heldBy) {
    const std::string other = hotKeyTitle(*r.heldBy, settings);
    holder = L(settings, "“" + other + "”已经在用这个快捷键。", "“" + other + "” already uses this shortcut.");
  } else {
    holder = L(settings, "另一个应用已经占用了这个快捷键。", "Another application has taken this shortcut.");
  }
  std::string outcome;
  if (!r.kept) {
    outcome = L(settings, "“" + action + "”仍未设置快捷键。", "“" + action + "” stays without a shortcut.");
  } else if (*r.kept != r.refused) {
    // When the kept combination equals the refused one, neither branch runs and the outcome stays
    // empty, since the text would otherwise say the action keeps the very shortcut just reported
    // as taken.
    const std::string kept = displayText(*r.kept, keys);
    outcome = L(settings, "“" + action + "”仍使用 " + kept + "。", "“" + action + "” keeps " + kept + ".");
  }
  // English needs a space between the two sentences; Chinese follows on directly after its full
  // stop.
  alert.informative = outcome.empty() ? holder : holder + L(settings, "", " ") + outcome;
  alert.buttons = {L(settings, "好", "OK")};
  return alert;
}

}  // namespace gp
