#pragma once
// The attributed texts of the usage columns, in dynamic colours that the
// label showing them resolves for its appearance: "⏱ " and the work time in
// the usage green, then (after a tab to the tokens column) "◆ " and the
// token count in the orange usage colour.
#include <cstdint>

#include "app/settings/AppSettings.h"
#include "platform/graphics/AttributedString.h"

namespace gp::UsageText {

// Empty when neither half is switched on, or when both figures are 0 or less
// and `always` is false. With one figure 0 both halves still show.
AttributedString usageText(const AppSettings& settings, std::int64_t workSec, std::int64_t ctxTokens,
                           bool always = false);

// The percentage and "%" in the usage tint of that percentage.
AttributedString pctString(const AppSettings& settings, int pct);

}  // namespace gp::UsageText
