#pragma once
// The installer window's geometry as text, for checking its layout without
// showing it: the content's fitting size and frame, then one line per direct
// subview with its label, its bottom edge (y, upwards from the content's
// bottom) and its size. Whole numbers, fractions dropped; "×" between width
// and height; lines joined by a line feed and two blanks.
#include <string>

namespace gp {
class View;
}

namespace gp::installer {

// Lays the content out at its fitting size first; "no content view" for none.
std::string layoutReport(View* content);

}  // namespace gp::installer
