#pragma once
// The status-coloured text capsule beside a dot: white text on the status
// fill in solid themes, or text in the status fill on a pale bed of its
// accent in tinted themes. 22 points high, the text 10 points inside.
#include <string>

#include "app/settings/SessionStatus.h"
#include "app/widgets/TextCapsule.h"
#include "app/widgets/WidgetContext.h"

namespace gp {

class CapsuleLabel : public TextCapsule {
 public:
  static constexpr double kHeight = 22;
  static constexpr double kPad = 10;

  explicit CapsuleLabel(WidgetContext& ctx);

  void configure(SessionStatus status, const std::string& text);

 private:
  WidgetContext& ctx_;
};

}  // namespace gp
