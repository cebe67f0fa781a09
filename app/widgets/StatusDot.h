#pragma once
// The small round marker of a status word, in every session row (keyed by
// the row's session id, so a change of status can play a one-time
// entrance), beside the per-status counts of a header (6-point compact dots)
// and in the settings cards. Each status word has its own decoration and
// endless motion; loops begin at the common epoch so neighbouring dots stay
// in phase.
//
// apply() only records the status; the dot builds its layers when it
// displays, and only when something it shows changed: the status, an
// entrance, its size, its colours (the user's colour, the theme, the
// appearance), or its looping motion was lost (it left a window). Nothing
// is built while it has no width.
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
  void apply(SessionStatus status, const std::optional<std::string>& key = std::nullopt);

  Size intrinsicContentSize() const override { return {diameter_, diameter_}; }
  void updateLayer() override;

 private:
  // What the present layers show; a display that would show the same skips the build.
  struct Built {
    SessionStatus status;
    Size size;
    DotLook look;
    bool operator==(const Built&) const = default;
  };
  static bool loops(SessionStatus status);
  DotLook lookNow() const;

  WidgetContext& ctx_;
  double diameter_;
  bool compact_;
  StatusDotLayers layers_;
  SessionStatus status_ = SessionStatus::idle;
  std::optional<Built> built_;
  bool pendingPop_ = false;
  bool pendingIntro_ = false;
  ObserverToken paletteObserver_;
};

}  // namespace gp
