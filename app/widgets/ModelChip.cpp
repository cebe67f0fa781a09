/*
 * Looks the tint up from the settings on each call.
 */
#include "app/widgets/ModelChip.h"

#include "app/settings/Status.h"

namespace gp {

void ModelChip::configure(const std::string& model) { showTinted(model, Status::modelTint(model, settings_)); }

}  // namespace gp
