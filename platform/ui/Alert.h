#pragma once
// A modal alert: a message, an informative text, a style and buttons, run
// as a modal session until one of the buttons is pressed. A scripted user
// answers at once; otherwise the alert shows a window whose buttons a click
// (or pressButton) ends the session with. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

class Application;
class AlertWindow;
class Window;

enum class AlertStyle { Warning, Informational, Critical };

class Alert {
 public:
  explicit Alert(Application& app);
  ~Alert();
  Alert(const Alert&) = delete;
  Alert& operator=(const Alert&) = delete;

  void setAlertStyle(AlertStyle style) { style_ = style; }
  const std::string& messageText() const { return message_; }
  void setMessageText(std::string text) { message_ = std::move(text); }
  const std::string& informativeText() const { return informative_; }
  void setInformativeText(std::string text) { informative_ = std::move(text); }
  const std::shared_ptr<const Image>& icon() const { return icon_; }
  void setIcon(std::shared_ptr<const Image> icon) { icon_ = std::move(icon); }

  // Buttons, right to left on screen in the order added; button i answers
  // modalresponse::kAlertFirstButton + i. Returns the index.
  int addButton(std::string title);
  const std::vector<std::string>& buttons() const { return buttons_; }

  // Runs the alert (an "OK" button is added when there is none) and answers
  // with the pressed button, or kAbort when the run ended otherwise.
  ModalResponse runModal();

  // While it runs: the alert's window, a button's place, and a press as the
  // user would make it (false for no such button or when not running).
  Window* window() const;
  Rect buttonRectOnScreen(int index) const;

  static const char* styleName(AlertStyle style);

 private:
  Application& app_;
  AlertStyle style_ = AlertStyle::Warning;
  std::string message_;
  std::string informative_;
  std::shared_ptr<const Image> icon_;
  std::vector<std::string> buttons_;
  std::unique_ptr<AlertWindow> window_;
};

}  // namespace gp
