/*
 * Passes the row on unchanged; the shell's actions do the jump.
 */
#include "app/attention/ShellActionsJumper.h"

#include "app/shell/ShellActions.h"

namespace gp {

void ShellActionsJumper::focus(const SessionRow& row) { actions_.focus(row); }

}  // namespace gp
