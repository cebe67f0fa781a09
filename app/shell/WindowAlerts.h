#pragma once
// Alerts in windows of the desktop: each alert runs as a modal alert window
// and answers with the button pressed (0 the first), or -1 when it ended
// without one. Main thread only.
#include "app/core/AlertPresenter.h"

namespace gp {

class Application;

class WindowAlerts final : public AlertPresenter {
 public:
  // The application must outlive the presenter.
  explicit WindowAlerts(Application& app) : app_(app) {}
  int runModal(const AlertContent& alert) override;

 private:
  Application& app_;
};

}  // namespace gp
