/*
 * Builds the links once; whoever copies them shares the same picker, and the beep stays unset
 * without a beeper.
 */
#include "app/program/SessionListWiring.h"

#include "app/shell/EmojiPicker.h"
#include "platform/system/DesktopServices.h"

namespace gp {

SessionListLinks makeSessionListLinks(WidgetContext& widgets, const DesktopServices& desktop) {
  SessionListLinks links;
  links.iconPicker = std::make_shared<EmojiPicker>(widgets);
  if (desktop.beeper) links.beep = [beeper = desktop.beeper] { beeper->beep(); };
  return links;
}

}  // namespace gp
