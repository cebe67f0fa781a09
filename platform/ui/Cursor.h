#pragma once
// The pointer shapes views ask for through cursor rectangles.
#include <string_view>

namespace gp {

enum class CursorKind {
  Arrow,
  PointingHand,
  OpenHand,
  ClosedHand,
  IBeam,
  ResizeLeftRight,
  ResizeUpDown,
  ResizeDiagonalDown,  // top-left to bottom-right
  ResizeDiagonalUp,    // bottom-left to top-right
};

constexpr std::string_view cursorName(CursorKind k) {
  switch (k) {
    case CursorKind::Arrow: return "arrow";
    case CursorKind::PointingHand: return "pointingHand";
    case CursorKind::OpenHand: return "openHand";
    case CursorKind::ClosedHand: return "closedHand";
    case CursorKind::IBeam: return "iBeam";
    case CursorKind::ResizeLeftRight: return "resizeLeftRight";
    case CursorKind::ResizeUpDown: return "resizeUpDown";
    case CursorKind::ResizeDiagonalDown: return "resizeDiagonalDown";
    case CursorKind::ResizeDiagonalUp: return "resizeDiagonalUp";
  }
  return "arrow";
}

}  // namespace gp
