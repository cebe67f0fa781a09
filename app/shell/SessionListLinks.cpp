/*
 * Hands a list the parts that are set; empty ones change nothing.
 */
#include "app/shell/SessionListLinks.h"

#include "app/shell/SessionListView.h"

namespace gp {

void SessionListLinks::applyTo(SessionListView& list) const {
  if (iconPicker) list.setIconPicker(iconPicker);
  if (beep) list.onBeep = beep;
}

}  // namespace gp
