#pragma once
// The caption's layers: the project and task of the ringed session, with its
// badge, in the user's caption style, laid out by layoutCaption(). Added on
// top of the ring layers and named for tests: "caption" (the pill, the
// segmented container or the title bar), "mark" (dot or rule), "badge",
// "text", "segLeft" and "segRight" with "taskText", "closeGlyph". Texts that
// do not fit end in an ellipsis.
#include <optional>
#include <string>

#include "app/focusring/RingCaption.h"
#include "app/focusring/RingCaptionLayout.h"
#include "app/focusring/RingPaints.h"

namespace gp {

class Layer;

struct CaptionContent {
  RingCaption caption;
  DynamicColor accent;
  CaptionPlace place = CaptionPlace::above;
};

// The project text of the pill styles, and the task text (and the title
// bar's close glyph).
inline constexpr Color kCaptionProjectColor = Color::white(1);
inline constexpr Color kCaptionTaskColor = Color::white(0.62);

// What the texts of `content` measure in `style`.
CaptionMeasures measureCaption(CaptionStyle style, const CaptionContent& content);

// Adds nothing when the layout gives no caption; `scale` is the pixels per
// point the badge's glyph is drawn at.
void addCaptionLayers(Layer& root, const Rect& bounds, double margin, CaptionStyle style,
                      const CaptionContent& content, const AppSettings& settings, RingPaints& paints,
                      double scale);

}  // namespace gp
