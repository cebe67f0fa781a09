/*
 * Turns a lookup without a known name into an empty string.
 */
#include "app/core/model/ModelLabel.h"

#include "app/usage/Pricing.h"

namespace gp {

std::string modelLabel(std::string_view id) { return Pricing::knownDisplayName(id).value_or(std::string()); }

}  // namespace gp
