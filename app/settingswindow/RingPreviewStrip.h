#pragma once
// The dark strip under the rows of the "Per-status styles" card: a small
// mock terminal (a prompt and two lines of text) around which one ring
// plays. play() builds a new ring view for a status in its chosen style,
// accent and the user's caption settings, in place of any ring already
// there; stop() takes the ring away. The strip never keeps more than one.
#include <memory>

#include "app/settings/AppSettings.h"
#include "app/settings/SessionStatus.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class RingView;

class RingPreviewStrip : public View {
 public:
  static constexpr double kHeight = 172;
  static constexpr double kRingMargin = 24;
  static constexpr double kRingOutset = 5;  // from the terminal to the ring

  explicit RingPreviewStrip(WidgetContext& ctx);

  // Builds and shows the ring of `status` in `style`; returns its lifetime.
  double play(SessionStatus status, AppSettings::RingStyle style);
  void stop();

  RingView* ring() const { return ring_.get(); }
  View& terminal() const { return *terminal_; }

  void layout() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<View> terminal_, line1_, line2_;
  std::shared_ptr<Label> prompt_;
  std::shared_ptr<RingView> ring_;
};

}  // namespace gp
