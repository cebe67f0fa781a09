#pragma once
// The focus ring's bookkeeping without drawing: which rows would carry an
// always-on ring and which shell a lasting caption follows. It stands in
// until the ring itself is built, and lets the app run headless. Main thread
// only.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/core/FocusRingService.h"

namespace gp {

class AppSettings;

class HeadlessFocusRing final : public FocusRingService {
 public:
  // The settings must outlive the ring.
  explicit HeadlessFocusRing(const AppSettings& settings) : settings_(settings) {}

  void prewarm() override { prewarmed_ = true; }
  void updateAlwaysOn(const std::vector<SessionRow>& rows) override;
  void refreshLiveCaption(const std::vector<SessionRow>& rows) override;

  // A caption now shows for this shell (what a jump or a focus click does).
  void showCaption(std::int32_t shellPid);

  bool prewarmed() const { return prewarmed_; }
  // Ids of the rows that carry an always-on ring.
  const std::set<std::string>& alwaysOnRows() const { return alwaysOn_; }
  std::optional<std::int32_t> captionShell() const { return captionShell_; }
  // The id of the row the caption last showed.
  const std::string& captionRow() const { return captionRow_; }

 private:
  const AppSettings& settings_;
  bool prewarmed_ = false;
  std::set<std::string> alwaysOn_;
  std::optional<std::int32_t> captionShell_;
  std::string captionRow_;
};

}  // namespace gp
