#pragma once
// The "checking" overlay and the acknowledgements as the user's focus moves:
// a session the user goes to look at while it waits enters "checking" (its
// toast follows), and a change of the focused editor terminal (the active-
// terminal token) takes that terminal's passing toasts away, ends "checking"
// for every other terminal and, for the terminal's first session, enters
// "checking" when it waits or acknowledges it when it is done. The marks and
// acknowledgements themselves are the core's row transforms. Main thread
// only.
#include <cstdint>
#include <string>

#include "app/core/model/SessionRow.h"

namespace gp {

class Acknowledgements;
class AttentionToasts;
class CheckingMarks;
class CoreRequests;
class PublishedSessions;

class CheckingFlow {
 public:
  struct Parts {
    const PublishedSessions& sessions;
    CoreRequests& requests;
    Acknowledgements& acknowledgements;
    CheckingMarks& marks;
    AttentionToasts& toasts;
    std::string dataDir;  // holds the active-terminal token
  };
  // Every reference must outlive the flow.
  explicit CheckingFlow(Parts parts) : p_(std::move(parts)) {}

  // Start-up: the token of a terminal focused before launch is no change.
  void noteLaunchToken(const std::string& token) { lastFocusToken_ = token; }

  // A "needs" row enters "checking" (anything else is left alone); the first
  // time only, its toast turns "checking" and the lists render again.
  void enterChecking(const SessionRow& row);
  // Ends "checking" for every terminal but that shell's; their toasts turn
  // back to "needs" and the lists render again when any was dropped.
  void dropChecking(std::int32_t exceptShellPid);
  // The publish step after the automatic return: reacts once to a changed
  // active-terminal token.
  void dismissFocusedToast();
  // The publish step after that: a mark stays only while the first published
  // row with its id is "needs".
  void pruneChecking();

  const std::string& lastFocusToken() const { return lastFocusToken_; }

 private:
  Parts p_;
  std::string lastFocusToken_;
};

}  // namespace gp
