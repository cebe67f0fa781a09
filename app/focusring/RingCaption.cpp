/*
 * Fills the caption's fields, in the order they are declared, from one row.
 */
#include "app/focusring/RingCaption.h"

#include "app/core/model/SessionRow.h"

namespace gp {

RingCaption RingCaption::of(const SessionRow& row, const AppSettings& settings) {
  return {row.folder, row.taskTitle, row.badgeMode(settings)};
}

}  // namespace gp
