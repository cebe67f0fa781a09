#pragma once
// The parts of an editor window's title, for matching a project folder: the
// editors join the file, folder and application names with dashes or bars
// ("main.cpp — glimmerpod — Visual Studio Code"); on Linux they join them
// with a hyphen between blanks ("main.cpp - glimmerpod - Visual Studio Code").
#include <string>
#include <string_view>
#include <vector>

namespace gp {

// The title split at every em dash, en dash and "|", each part trimmed of
// blanks and tabs, then the whole title trimmed the same way; empty parts
// are dropped. A title that ends in " - " and a known editor's name (Visual
// Studio Code, its Insiders build, Code - OSS, VSCodium, Cursor, Windsurf) is also
// split at every " - " before that name (a folder named "a - b" is then two
// parts; the editor's own name stays one).
std::vector<std::string> titleSegments(std::string_view title);

// Whether `name` stands in `title` as a word of its own: at the title's ends
// or between characters that cannot be part of a folder name's word (blanks,
// brackets, quotes, slashes, dashes between blanks), so "api" is not found in
// "api-gateway", "my_api" or "api.v2".
bool containsAsWholeName(std::string_view title, std::string_view name);

}  // namespace gp
