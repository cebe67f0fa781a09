#pragma once
// Splits a row's room among its columns (segments, tabs, pills): equal
// shares where every column's content fits its share; otherwise a column
// whose content needs more gets what it needs and the others share what is
// left, so a short label is never cut while there is room for it. Where the
// room is less than all the columns need together, each gets at least its
// least width (say, its longest word, for a title that may wrap) and the
// rest of the room in proportion to what it needs beyond that.
#include <vector>

namespace gp {

// `least` is empty or one width per column, none above its need.
std::vector<double> shareWidths(const std::vector<double>& needs, double room, const std::vector<double>& least = {});

}  // namespace gp
