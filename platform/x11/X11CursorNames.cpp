/*
 * Maps a pointer shape to its names and glyph by a fixed switch, keeping no state and making no X
 * calls.
 */
#include "platform/x11/X11CursorNames.h"

namespace gp {

X11CursorNames x11CursorNames(CursorKind kind) {
  // Core font glyphs: left_ptr 68, hand2 60, hand1 58, fleur 52, xterm 152,
  // sb_h_double_arrow 108, sb_v_double_arrow 116, bottom_right_corner 14,
  // bottom_left_corner 12.
  switch (kind) {
    case CursorKind::Arrow: return {{"default", "left_ptr", ""}, 68};
    case CursorKind::PointingHand: return {{"pointer", "hand2", ""}, 60};
    case CursorKind::OpenHand: return {{"grab", "openhand", "hand1"}, 58};
    case CursorKind::ClosedHand: return {{"grabbing", "closedhand", "fleur"}, 52};
    case CursorKind::IBeam: return {{"text", "xterm", ""}, 152};
    case CursorKind::ResizeLeftRight: return {{"ew-resize", "sb_h_double_arrow", ""}, 108};
    case CursorKind::ResizeUpDown: return {{"ns-resize", "sb_v_double_arrow", ""}, 116};
    // Down is the diagonal from top left to bottom right, hence the bottom right corner as the
    // older name.
    case CursorKind::ResizeDiagonalDown: return {{"nwse-resize", "bottom_right_corner", ""}, 14};
    case CursorKind::ResizeDiagonalUp: return {{"nesw-resize", "bottom_left_corner", ""}, 12};
  }
  // A value that matches no case gets the arrow, so the caller still has names to try.
  return {{"default", "left_ptr", ""}, 68};
}

}  // namespace gp
