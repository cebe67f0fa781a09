#pragma once
// The application's system appearance follows the desktop's light or dark
// preference, and its title bars' buttons the desktop's layout: at once,
// and at every change while the program runs, so open windows recolour
// when the appearance setting is "system" and move their buttons.
namespace gp {

class Application;
class SystemAppearance;

// `desktop` must stop calling (go, or get another handler) before `app` goes.
void followSystemAppearance(Application& app, SystemAppearance& desktop);

}  // namespace gp
