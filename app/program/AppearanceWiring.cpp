/*
 * Pushes the desktop's current appearance into the application once, then forwards later ones
 * through a handler holding `app` by reference.
 */
#include "app/program/AppearanceWiring.h"

#include "platform/desktop/SystemAppearance.h"
#include "platform/ui/Application.h"

namespace gp {

void followSystemAppearance(Application& app, SystemAppearance& desktop) {
  app.setSystemAppearance(desktop.current());
  desktop.setOnChange([&app](Appearance appearance) { app.setSystemAppearance(appearance); });
}

}  // namespace gp
