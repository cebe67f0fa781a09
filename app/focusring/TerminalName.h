#pragma once
// Terminal names as the editor shows them and as its extension lists them
// differ in decoration: the editor may put an activity symbol ("✳ claude")
// in front. Both sides are compared in this normal form.
#include <string>
#include <string_view>

namespace gp {

// Trims spaces and tabs (not line breaks); then, when the first character is
// neither a letter, mark or digit of any script nor CJK punctuation or
// ideographs, removes that one character (with its variation selector or
// modifiers) and trims again. At most one character is ever removed.
std::string normalizeTerminalName(std::string_view name);

}  // namespace gp
