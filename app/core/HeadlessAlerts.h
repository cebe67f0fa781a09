#pragma once
// Alerts while the app has no windows: each one is written to the log as one
// line and answered with no button, as if it had been dismissed.
#include "app/core/AlertPresenter.h"

namespace gp {

class SystemLog;

class HeadlessAlerts final : public AlertPresenter {
 public:
  // The log must outlive the presenter.
  explicit HeadlessAlerts(SystemLog& log) : log_(log) {}
  int runModal(const AlertContent& alert) override;
  int shown() const { return shown_; }

 private:
  SystemLog& log_;
  int shown_ = 0;
};

}  // namespace gp
