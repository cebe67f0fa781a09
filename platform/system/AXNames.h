/*
 * Gives the accessibility strings compile-time constants, so a misspelt name stops the build
 * instead of failing as an unsupported attribute while the app runs. The groups follow how a
 * string is used: attributes are read or written, roles and subroles are values that such reads
 * return, actions are performed on an element, and notifications are observed. All share one type,
 * so the compiler does not notice an action passed where an attribute is expected. They are plain
 * pointers: compare them with a received name by text, not by address.
 */
#pragma once
// Names of the accessibility attributes, actions and notifications the app
// uses, as the accessibility interface spells them.
namespace gp::ax {

// Attributes.
inline constexpr const char* Role = "AXRole";
inline constexpr const char* Subrole = "AXSubrole";
inline constexpr const char* Title = "AXTitle";
inline constexpr const char* Value = "AXValue";
inline constexpr const char* Identifier = "AXIdentifier";
inline constexpr const char* Description = "AXDescription";
// Accessibility::frame reads this together with Size and needs both to build a rectangle.
inline constexpr const char* Position = "AXPosition";
inline constexpr const char* Size = "AXSize";
inline constexpr const char* Frame = "AXFrame";
inline constexpr const char* Focused = "AXFocused";
inline constexpr const char* Enabled = "AXEnabled";
inline constexpr const char* Parent = "AXParent";
inline constexpr const char* Children = "AXChildren";
inline constexpr const char* Window = "AXWindow";
inline constexpr const char* Windows = "AXWindows";
inline constexpr const char* FocusedWindow = "AXFocusedWindow";
inline constexpr const char* MainWindow = "AXMainWindow";
inline constexpr const char* FocusedUIElement = "AXFocusedUIElement";
inline constexpr const char* Main = "AXMain";
inline constexpr const char* Minimized = "AXMinimized";
inline constexpr const char* Frontmost = "AXFrontmost";
inline constexpr const char* Hidden = "AXHidden";
inline constexpr const char* ManualAccessibility = "AXManualAccessibility";
inline constexpr const char* EnhancedUserInterface = "AXEnhancedUserInterface";
inline constexpr const char* DOMIdentifier = "AXDOMIdentifier";
inline constexpr const char* DOMClassList = "AXDOMClassList";

// Roles and subroles.
inline constexpr const char* ApplicationRole = "AXApplication";
// The same text as the attribute ax::Window: here it is the answer a window gives for its role,
// there the name of the attribute that leads to a window.
inline constexpr const char* WindowRole = "AXWindow";
inline constexpr const char* StandardWindowSubrole = "AXStandardWindow";
inline constexpr const char* DialogSubrole = "AXDialog";

// Actions.
inline constexpr const char* RaiseAction = "AXRaise";
inline constexpr const char* PressAction = "AXPress";

// Notifications.
inline constexpr const char* MovedNotification = "AXMoved";
inline constexpr const char* ResizedNotification = "AXResized";
inline constexpr const char* WindowMinimizedNotification = "AXWindowMinimized";
inline constexpr const char* WindowUnminimizedNotification = "AXWindowUnminimized";
inline constexpr const char* WindowCreatedNotification = "AXWindowCreated";
inline constexpr const char* ElementDestroyedNotification = "AXUIElementDestroyed";
inline constexpr const char* FocusedWindowChangedNotification = "AXFocusedWindowChanged";
inline constexpr const char* MainWindowChangedNotification = "AXMainWindowChanged";
inline constexpr const char* FocusedUIElementChangedNotification = "AXFocusedUIElementChanged";
inline constexpr const char* TitleChangedNotification = "AXTitleChanged";
inline constexpr const char* ValueChangedNotification = "AXValueChanged";

}  // namespace gp::ax
