/*
 * Copies the desktop's current appearance and button layout into the application, then registers
 * handlers that repeat the copy at each change. Those handlers hold the application by reference,
 * hence the lifetime rule in the header.
 */
#include "app/desktops/display/AppearanceFollowing.h"

#include "platform/ui/Application.h"
#include "platform/ui/SystemAppearance.h"

namespace gp {

namespace {
// A desktop that gives no layout gets the standard buttons.
WindowButtonLayout buttonLayoutFrom(const std::optional<std::string>& decorationLayout) {
  return decorationLayout ? WindowButtonLayout::fromDecorationLayout(*decorationLayout) : WindowButtonLayout::standard();
}
}  // namespace

void followSystemAppearance(Application& app, SystemAppearance& desktop) {
  app.setSystemAppearance(desktop.current());
  desktop.setOnChange([&app](Appearance appearance) { app.setSystemAppearance(appearance); });
  app.setWindowButtonLayout(buttonLayoutFrom(desktop.decorationLayout()));
  desktop.setOnDecorationLayoutChange(
      [&app](const std::optional<std::string>& layout) { app.setWindowButtonLayout(buttonLayoutFrom(layout)); });
}

}  // namespace gp
