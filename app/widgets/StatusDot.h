#pragma once
// The small round marker of a status word, in every session row (keyed by
// the row's session id, so a change of status can play a one-time
// entrance), beside the per-status counts of a header (6-point compact dots)
// and in the settings cards. Each status word has its own decoration and
// endless motion; loops begin at the common epoch so neighbouring dots stay
// in phase.
//
// Built lazily: nothing is drawn until the dot has a width. It rebuilds on a
// change of status, an entrance, a size change, a change of its accent (the
// user's colour, a theme, the appearance), or when its looping motion was
// lost (re-entering a window, or apply() finding the motion gone).
#include <optional>
#include <string>

#include "app/widgets/StatusDotLayers.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

namespace gp {

class StatusDot : public View {
 public:
  explicit StatusDot(WidgetContext& ctx, double diameter = 11, bool compact = false);

  // `key` names the session whose dot this is; without one no entrance plays.
  void apply(const std::string& status, const std::optional<std::string>& key = std::nullopt);

  double diameter() const { return diameter_; }
  bool compact() const { return compact_; }
  const std::string& status() const { return status_; }
  const std::optional<std::string>& builtStatus() const { return builtStatus_; }
  Size builtSize() const { return builtSize_; }
  const std::optional<std::string>& builtAccent() const { return builtAccent_; }
  bool pendingPop() const { return pendingPop_; }
  bool pendingIntro() const { return pendingIntro_; }
  const StatusDotLayers& layers() const { return layers_; }
  int buildCount() const { return builds_; }

  Size intrinsicContentSize() const override { return {diameter_, diameter_}; }
  void layout() override;
  void viewDidMoveToHost() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  static bool loops(const std::string& status);
  void buildDecor();
  bool motionAlive() const;
  std::string accentHex() const;
  void rebuildForAccent();

  WidgetContext& ctx_;
  double diameter_;
  bool compact_;
  StatusDotLayers layers_;
  std::string status_;
  std::optional<std::string> builtStatus_;
  Size builtSize_;
  std::optional<std::string> builtAccent_;
  bool pendingPop_ = false;
  bool pendingIntro_ = false;
  int builds_ = 0;
  ObserverToken paletteObserver_;
};

}  // namespace gp
