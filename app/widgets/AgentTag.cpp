/*
 * Hands the capsule base a bold rounded font, the height and padding.
 */
#include "app/widgets/AgentTag.h"

#include "app/settings/Theme.h"

namespace gp {

AgentTag::AgentTag(double fontSize, double height, double hPad)
    : TextCapsule(Theme::rounded(fontSize, FontWeight::Bold), height, hPad, false) {}

}  // namespace gp
