#pragma once
// The vocabulary of windows: style masks, levels, collection behaviours,
// ordering places and modal responses. Values are plain integers so a
// caller can combine or store them.
#include <cstdint>

namespace gp {

using WindowStyleMask = uint32_t;
namespace windowstyle {
inline constexpr WindowStyleMask kBorderless = 0;
inline constexpr WindowStyleMask kTitled = 1u << 0;
inline constexpr WindowStyleMask kClosable = 1u << 1;
inline constexpr WindowStyleMask kMinimizable = 1u << 2;
inline constexpr WindowStyleMask kResizable = 1u << 3;
// Panels only: clicking the panel does not activate the application.
inline constexpr WindowStyleMask kNonactivatingPanel = 1u << 7;
// The content view fills the whole frame, title bar included.
inline constexpr WindowStyleMask kFullSizeContentView = 1u << 15;
}  // namespace windowstyle

// Stacking bands: a window with a higher level is always in front of one
// with a lower level.
using WindowLevel = int;
namespace windowlevel {
inline constexpr WindowLevel kNormal = 0;
inline constexpr WindowLevel kFloating = 3;
inline constexpr WindowLevel kModalPanel = 8;
inline constexpr WindowLevel kStatusBar = 25;
inline constexpr WindowLevel kPopUpMenu = 101;
}  // namespace windowlevel

using CollectionBehavior = uint32_t;
namespace collection {
inline constexpr CollectionBehavior kDefault = 0;
inline constexpr CollectionBehavior kCanJoinAllSpaces = 1u << 0;
inline constexpr CollectionBehavior kStationary = 1u << 4;
inline constexpr CollectionBehavior kIgnoresCycle = 1u << 6;
inline constexpr CollectionBehavior kFullScreenAuxiliary = 1u << 8;
}  // namespace collection

enum class WindowOrderingMode { Above, Below, Out };

enum class TitleVisibility { Visible, Hidden };

// What a modal session ends with. Alerts answer kAlertFirstButton plus the
// index of the button pressed.
using ModalResponse = int;
namespace modalresponse {
inline constexpr ModalResponse kCancel = 0;
inline constexpr ModalResponse kOK = 1;
inline constexpr ModalResponse kAbort = -1001;
inline constexpr ModalResponse kAlertFirstButton = 1000;
inline constexpr ModalResponse kAlertSecondButton = 1001;
}  // namespace modalresponse

// An edge of a rectangle in unflipped coordinates: MinY is the bottom edge.
enum class RectEdge { MinX, MinY, MaxX, MaxY };

}  // namespace gp
