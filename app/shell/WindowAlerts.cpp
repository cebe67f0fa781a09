/*
 * Shows an alert's content as a modal platform alert and turns the response into a button index.
 */
#include "app/shell/WindowAlerts.h"

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"

namespace gp {

namespace {

AlertStyle styleOf(AlertContent::Style style) {
  switch (style) {
    case AlertContent::Style::informational: return AlertStyle::Informational;
    case AlertContent::Style::critical: return AlertStyle::Critical;
    case AlertContent::Style::warning: break;
  }
  // Standing after the switch, this also covers a value outside the enum.
  return AlertStyle::Warning;
}

}  // namespace

int WindowAlerts::runModal(const AlertContent& content) {
  Alert alert(app_);
  alert.setAlertStyle(styleOf(content.style));
  alert.setMessageText(content.message);
  alert.setInformativeText(content.informative);
  for (const std::string& title : content.buttons) alert.addButton(title);
  const ModalResponse response = alert.runModal();
  // Responses count up in the order the buttons were added, so the second button gives 1. Anything
  // outside the buttons' range becomes -1 below.
  const int index = response - modalresponse::kAlertFirstButton;
  // With no buttons given the alert offers its own "OK", which answers 0 too.
  const int count = content.buttons.empty() ? 1 : static_cast<int>(content.buttons.size());
  return index >= 0 && index < count ? index : -1;
}

}  // namespace gp
