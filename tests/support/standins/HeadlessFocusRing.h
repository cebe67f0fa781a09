#pragma once
// The focus ring's bookkeeping without drawing: which rows would carry an
// always-on ring and which shell a lasting caption follows. It stands in
// until the ring itself is built, and lets the app run headless. Main thread
// only, except the prewarm, which runs on the ring's queue.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/core/FocusRingService.h"

namespace gp {

class AppSettings;
class SerialQueue;

class HeadlessFocusRing final : public FocusRingService {
 public:
  // `queue` is the ring's own serial queue. The settings must outlive the ring.
  HeadlessFocusRing(const AppSettings& settings, std::shared_ptr<SerialQueue> queue);

  void prewarm() override;
  void published(const std::vector<SessionRow>& rows) override;
  void updateAlwaysOn(const std::vector<SessionRow>& rows);
  void refreshLiveCaption(const std::vector<SessionRow>& rows);

  // A caption now shows for this shell (what a jump or a focus click does).
  void showCaption(std::int32_t shellPid);

  // The prewarm ran on the ring's queue. Any thread.
  bool prewarmed() const { return prewarmed_->load(); }
  // Ids of the rows that carry an always-on ring.
  const std::set<std::string>& alwaysOnRows() const { return alwaysOn_; }
  std::optional<std::int32_t> captionShell() const { return captionShell_; }
  // The id of the row the caption last showed.
  const std::string& captionRow() const { return captionRow_; }

 private:
  const AppSettings& settings_;
  std::shared_ptr<SerialQueue> queue_;
  // Shared with the queued prewarm, which may outlive the ring.
  std::shared_ptr<std::atomic<bool>> prewarmed_ = std::make_shared<std::atomic<bool>>(false);
  std::set<std::string> alwaysOn_;
  std::optional<std::int32_t> captionShell_;
  std::string captionRow_;
};

}  // namespace gp
