/*
 * Shows a status word in a capsule whose colours follow the pill style in the settings, read
 * afresh on each configure().
 */
#include "app/widgets/CapsuleLabel.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"

namespace gp {

CapsuleLabel::CapsuleLabel(WidgetContext& ctx)
    : TextCapsule(Theme::font(11.5, FontWeight::Semibold), kHeight, kPad, false), ctx_(ctx) {
  label().setTruncation(TruncationMode::Tail);
}

void CapsuleLabel::configure(SessionStatus status, const std::string& text) {
  const AppSettings& s = ctx_.settings();
  const PillStyle style = Status::pillStyle(s);
  // The status colour is the fill under white text here, but the text colour over a bed otherwise.
  if (style.kind == PillStyle::Kind::solidWhiteText) {
    show(text, DynamicColor::fixed(Color::white(1)), Status::fill(status, s));
  } else {
    show(text, Status::fill(status, s), Status::pillBed(status, style.bed, s));
  }
}

}  // namespace gp
