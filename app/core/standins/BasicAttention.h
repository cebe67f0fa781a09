#pragma once
// The attention services as far as the app core needs them before the
// attention subsystem (toasts, ring flashes, jumps) is in place: the
// acknowledgement and "checking" overlays and the reaction to a newly focused
// terminal work in full; status changes are recorded; the front application
// is remembered as home. Toasts, automatic jumps and the hot-key jump do
// nothing yet. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/core/Acknowledgements.h"
#include "app/core/AttentionServices.h"
#include "app/core/CheckingMarks.h"
#include "app/core/JumpOrigin.h"

namespace gp {

class Workspace;

class BasicAttention final : public AttentionServices {
 public:
  // `dataDir` holds the active-terminal token; `ownBundleId` is this app's
  // ("" when it has none); `requestRefresh` asks the app for a refresh. The
  // workspace must outlive this object.
  BasicAttention(std::string dataDir, const Workspace& workspace, std::string ownBundleId,
                 std::function<void()> requestRefresh);

  void noteLaunchFocusToken(const std::string& token) override;
  std::vector<SessionRow> applyAck(std::vector<SessionRow> rows) override;
  void notifyTransitions(const std::vector<SessionRow>& rows) override;
  void trackHome(const std::vector<SessionRow>& rows) override;
  void maybeIdleAutoJump(const std::vector<SessionRow>&) override {}
  void maybeAutoReturn(const std::vector<SessionRow>&) override {}
  void dismissFocusedToast(const std::vector<SessionRow>& rows) override;
  void pruneChecking(const std::vector<SessionRow>& rows) override;
  std::vector<SessionRow> applyChecking(const std::vector<SessionRow>& rows) const override;
  void checkFocusFlash(const std::vector<SessionRow>& rows) override;
  void jumpToNextAttention(const std::vector<SessionRow>&) override {}

  // Whether the application with this bundle identifier shows a session that
  // needs the user: an editor whose focused terminal holds a "needs" or
  // "paused" session, or the desktop app with such a window.
  bool appIsAttentionSession(const std::string& bundleId,
                             const std::vector<SessionRow>& rows) const;

  Acknowledgements& acknowledgements() { return acked_; }
  CheckingMarks& checking() { return checking_; }
  const std::map<std::string, std::string>& lastStatus() const { return lastStatus_; }
  const std::optional<JumpOrigin>& homeApp() const { return homeApp_; }
  const std::string& lastFocusToken() const { return lastFocusToken_; }
  const std::string& lastFlashToken() const { return lastFlashToken_; }

 private:
  std::string dataDir_;
  const Workspace& workspace_;
  std::string ownBundleId_;
  std::function<void()> requestRefresh_;

  Acknowledgements acked_;
  CheckingMarks checking_;
  std::map<std::string, std::string> lastStatus_;
  std::optional<JumpOrigin> homeApp_;
  std::string lastFocusToken_;
  std::string lastFlashToken_;
};

}  // namespace gp
