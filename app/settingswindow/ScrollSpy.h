#pragma once
// Which section pill a scroll position selects, and where a jump to a
// section scrolls: plain functions of the scroll offset (from the page top),
// the visible height, the page height and the section headers' tops.
#include <optional>
#include <vector>

namespace gp::scrollspy {

// A header counts as reached while its top is at most this far below the
// top of the visible part.
inline constexpr double kHeaderSlack = 28;
// Within this distance of the page end the last section is selected.
inline constexpr double kEndSlack = 4;
// A jump leaves the header this far below the top of the visible part.
inline constexpr double kJumpMargin = 12;

// The last section whose header top is at most kHeaderSlack below the
// offset (0 when none), or the last section when the visible part reaches
// within kEndSlack of the page end; none without headers.
std::optional<int> activeSection(double offset, double visibleHeight, double pageHeight,
                                 const std::vector<double>& headerTops);

// The offset that shows a header kJumpMargin below the top, as far as the
// page can scroll.
double jumpOffset(double headerTop, double visibleHeight, double pageHeight);

}  // namespace gp::scrollspy
