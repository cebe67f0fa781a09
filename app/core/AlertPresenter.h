#pragma once
// How the app core shows a modal alert: the shell's floor (or the headless
// stand-in) implements it. runModal() returns once the user answered, with
// the index of the button pressed, or -1 when no button was pressed (the
// alert could not be shown). Main thread only.
#include <string>
#include <vector>

namespace gp {

struct AlertContent {
  enum class Style { informational, warning, critical };
  Style style = Style::warning;
  std::string message;
  std::string informative;
  std::vector<std::string> buttons;  // the first is the default button
};

class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  virtual int runModal(const AlertContent& alert) = 0;
};

}  // namespace gp
