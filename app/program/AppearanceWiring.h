#pragma once
// The application's system appearance follows the desktop's light or dark
// preference: at once, and at every change while the program runs, so open
// windows recolour when the appearance setting is "system".
namespace gp {

class Application;
class SystemAppearance;

// `desktop` must stop calling (go, or get another handler) before `app` goes.
void followSystemAppearance(Application& app, SystemAppearance& desktop);

}  // namespace gp
