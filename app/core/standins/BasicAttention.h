#pragma once
// The attention services as far as the app core needs them before the
// attention subsystem (toasts, ring flashes, jumps) is in place: the
// reaction to a newly focused terminal works in full (its "needs" sessions
// enter "checking", its "done" sessions are acknowledged); status changes are
// recorded; the front application is remembered as home. Toasts, automatic
// jumps and the hot-key jump do nothing yet. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AttentionServices.h"
#include "app/core/JumpOrigin.h"

namespace gp {

class Acknowledgements;
class CheckingMarks;
class CoreRequests;
class PublishedSessions;
class Workspace;

class BasicAttention final : public AttentionServices {
 public:
  struct Parts {
    const PublishedSessions& sessions;
    CoreRequests& requests;
    Acknowledgements& acknowledgements;
    CheckingMarks& checking;
    const Workspace& workspace;
    std::string dataDir;      // holds the active-terminal token
    std::string ownBundleId;  // this app's ("" when it has none)
  };
  // Every reference must outlive this object.
  explicit BasicAttention(Parts parts);

  void noteLaunchFocusToken(const std::string& token) override { lastFocusToken_ = token; }
  void noteLaunchFlashToken(const std::string& token) override { lastFlashToken_ = token; }
  void published(const std::vector<SessionRow>& rows) override;
  void trackHome() override;
  void checkFocusFlash() override;
  void jumpToNextAttention() override {}

  // The steps of published(), in its order.
  void notifyTransitions(const std::vector<SessionRow>& rows);
  // When the active-terminal token changed since the last call and names a
  // terminal: every "checking" mark of another terminal goes, each "needs"
  // row of that terminal enters "checking", each "done" row is acknowledged,
  // and one refresh follows (so the acknowledged rows read "seen").
  void dismissFocusedToast(const std::vector<SessionRow>& rows);
  void pruneChecking(const std::vector<SessionRow>& rows);

  // Whether the application with this bundle identifier shows a session that
  // needs the user: an editor whose focused terminal holds a "needs" or
  // "paused" session, or the desktop app with such a window.
  bool appIsAttentionSession(const std::string& bundleId,
                             const std::vector<SessionRow>& rows) const;

  const std::map<std::string, SessionStatus>& lastStatus() const { return lastStatus_; }
  const std::optional<JumpOrigin>& homeApp() const { return homeApp_; }
  const std::string& lastFocusToken() const { return lastFocusToken_; }
  const std::string& lastFlashToken() const { return lastFlashToken_; }

 private:
  void trackHome(const std::vector<SessionRow>& rows);

  Parts p_;
  std::map<std::string, SessionStatus> lastStatus_;
  std::optional<JumpOrigin> homeApp_;
  std::string lastFocusToken_;
  std::string lastFlashToken_;
};

}  // namespace gp
