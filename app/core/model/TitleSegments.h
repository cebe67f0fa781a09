#pragma once
// The parts of an editor window's title, for matching a project folder: the
// editors join the file, folder and application names with dashes or bars
// ("main.cpp — glimmerpod — Visual Studio Code").
#include <string>
#include <string_view>
#include <vector>

namespace gp {

// The title split at every em dash, en dash and "|", each part trimmed of
// blanks and tabs, then the whole title trimmed the same way; empty parts
// are dropped.
std::vector<std::string> titleSegments(std::string_view title);

}  // namespace gp
