/*
 * Measures, lays out and builds the caption of one ring in the chosen style. addCaptionLayers
 * hands the sizes from measureCaption to layoutCaption, passes the resulting frames to the builder
 * for that style and adds the finished container to the root. Measuring and drawing share
 * captionLine and the segment styles, so the frames suit the text that is drawn. The container's
 * frame is in the root's coordinates, while the frames inside it are relative to their direct
 * parent. Accent colours go through RingPaints; fixed colours are set straight on the layers.
 */
#include "app/focusring/RingCaptionLayers.h"

#include <algorithm>
#include <cmath>

#include "app/focusring/RingBadgeLayer.h"
#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {

constexpr const char* kTitleSeparator = " \u00b7 ";
// The pills set the task apart by space and text style alone.
constexpr const char* kPillSeparator = "  ";
constexpr const char* kCloseGlyph = "\u2715";

FontDescriptor sys(double size, FontWeight weight = FontWeight::Regular) {
  return FontDescriptor::system(size, weight);
}

// The one line of outline-dot, accent-rule and the title bar: the project,
// then (with a task) the separator and the task in the task's style.
AttributedString captionLine(CaptionStyle style, const CaptionContent& c) {
  const bool bar = style == CaptionStyle::titlebar;
  const TextStyle project = bar ? TextStyle{sys(14, FontWeight::Bold), Color::white(1)}
                                : TextStyle{sys(12, FontWeight::Semibold), kCaptionProjectColor};
  const TextStyle task = bar ? TextStyle{sys(14), Color::white(0.92)} : TextStyle{sys(12), kCaptionTaskColor};
  AttributedString s(c.caption.project, project);
  // Without a task no separator is added, so the measured width ends with the project.
  if (!c.caption.task.empty()) s.append(std::string(bar ? kTitleSeparator : kPillSeparator) + c.caption.task, task);
  return s;
}

// Used by both measureCaption and segmented(): a font changed for just one of them would give
// frames that do not suit the text.
const TextStyle kSegmentProject{sys(12, FontWeight::Bold), Color::white(1)};
const TextStyle kSegmentTask{sys(12), Color::white(0.82)};
const TextStyle kGlyph{sys(13, FontWeight::Medium), kCaptionTaskColor};

double lineHeight(double size) {
  const FontMetrics m = FontCatalog::installed().metrics(sys(size));
  // The descender counts as negative, so subtracting it adds the depth below the baseline: 11.6
  // and -2.9 give 14.5, rounded up to 15.
  return std::ceil(m.ascender - m.descender);
}

std::shared_ptr<TextLayer> textLayer(const char* name, AttributedString text, const Rect& frame) {
  auto t = TextLayer::create();
  t->name = name;
  t->attributedString = std::move(text);
  t->truncationMode = TruncationMode::Tail;
  t->wrapped = false;
  t->setFrame(frame);
  // No room at all: nothing of the text shows (a text layer without a width
  // would draw the whole line).
  t->hidden = frame.width() <= 0;
  return t;
}

std::shared_ptr<Layer> plain(const char* name, const Rect& frame) {
  auto l = Layer::create();
  l->name = name;
  l->setFrame(frame);
  return l;
}

void castShadow(Layer& l, Color color, double opacity, double radius, Size offset) {
  l.shadowColor = color;
  l.shadowOpacity = opacity;
  l.shadowRadius = radius;
  l.shadowOffset = offset;
}

// The accent-coloured dot of outline-dot or bar of accent-rule, glowing.
std::shared_ptr<Layer> mark(const Rect& frame, bool dot, const DynamicColor& accent, RingPaints& paints) {
  auto m = plain("mark", frame);
  // Half the width of the frame: the 7-point dot becomes a circle and the 3-point rule gets round
  // ends.
  m->cornerRadius = dot ? 3.5 : 1.5;
  // Sets the glow's opacity and radius; its colour is the accent, painted into the Shadow slot
  // below. This call comes first because it also writes shadowColor.
  castShadow(*m, Color::white(0), dot ? 0.9 : 0.8, 4, {0, 0});
  paints.paint(m, RingPaints::Slot::Background, accent);
  paints.paint(m, RingPaints::Slot::Shadow, accent);
  return m;
}

void addBadge(Layer& into, const CaptionLayout& l, const CaptionContent& c, const AppSettings& settings,
              RingPaints& paints, double scale) {
  // Both are dereferenced below. They agree when the layout was made with hasIcon taken from this
  // same caption, as addCaptionLayers does.
  if (!l.badge || !c.caption.icon) return;
  auto badge = ringBadgeLayer(*c.caption.icon, l.badge->width(), scale, settings, paints);
  // The tile comes back at the origin with the right side length; this moves it to its place in
  // the parent.
  badge->setFrame(*l.badge);
  into.addSublayer(badge);
}

std::shared_ptr<Layer> markedPill(const CaptionLayout& l, const CaptionContent& c, const AppSettings& settings,
                                  RingPaints& paints, double scale) {
  const bool dot = l.style == CaptionStyle::outlineDot;
  auto pill = plain("caption", l.container);
  if (dot) {
    pill->backgroundColor = Color::white(0.1, 0.62);
    pill->cornerRadius = 11;
    pill->borderWidth = 1.3;
    paints.paint(pill, RingPaints::Slot::Border, c.accent);
    castShadow(*pill, Color::rgb(0, 0, 0), 0.45, 6, {0, -2});
  } else {
    pill->backgroundColor = Color::rgb(0.114, 0.114, 0.129, 0.98);
    pill->cornerRadius = 8;
    pill->borderWidth = 1.0;
    pill->borderColor = Color::white(0.24);
    castShadow(*pill, Color::rgb(0, 0, 0), 0.5, 8, {0, -2});
  }
  // The mark is dereferenced unchecked, so this builder needs a layout made for outline-dot or
  // accent-rule, which always has one.
  pill->addSublayer(mark(*l.mark, dot, c.accent, paints));
  addBadge(*pill, l, c, settings, paints, scale);
  pill->addSublayer(textLayer("text", captionLine(l.style, c), l.text));
  return pill;
}

std::shared_ptr<Layer> segmented(const CaptionLayout& l, const CaptionContent& c, const AppSettings& settings,
                                 RingPaints& paints, double scale) {
  // The container has no fill of its own: the accent segment and the grey one bring the colour,
  // and each rounds its own corners.
  auto container = plain("caption", l.container);
  container->cornerRadius = 8;
  castShadow(*container, Color::rgb(0, 0, 0), 0.5, 6, {0, -2});
  auto left = plain("segLeft", *l.left);
  left->cornerRadius = 8;
  // Joined to the task segment, only its left corners are round.
  if (l.right) left->maskedCorners = kCornerMinXMinY | kCornerMinXMaxY;
  paints.paint(left, RingPaints::Slot::Background, c.accent);
  // Badge and project text go into the left segment, not the container, because the layout gives
  // their frames from that segment's edge.
  addBadge(*left, l, c, settings, paints, scale);
  left->addSublayer(textLayer("text", AttributedString(c.caption.project, kSegmentProject), l.text));
  container->addSublayer(left);
  // The layout sets right and taskText together, and only for a caption with a task, so this one
  // check covers both.
  if (l.right) {
    auto right = plain("segRight", *l.right);
    right->backgroundColor = Color::white(0.14);
    right->cornerRadius = 8;
    right->maskedCorners = kCornerMaxXMinY | kCornerMaxXMaxY;
    right->addSublayer(textLayer("taskText", AttributedString(c.caption.task, kSegmentTask), *l.taskText));
    container->addSublayer(right);
  }
  return container;
}

std::shared_ptr<Layer> titlebar(const CaptionLayout& l, const CaptionContent& c, const AppSettings& settings,
                                RingPaints& paints, double scale) {
  auto bar = plain("caption", l.container);
  bar->backgroundColor = Color::white(0.14, 0.97);
  bar->cornerRadius = 10;
  bar->maskedCorners = kCornerMinXMaxY | kCornerMaxXMaxY;  // the top ones
  bar->borderWidth = 1.6;
  paints.paint(bar, RingPaints::Slot::Border, c.accent);
  addBadge(*bar, l, c, settings, paints, scale);
  bar->addSublayer(textLayer("text", captionLine(l.style, c), l.text));
  // Only a picture: clicks go to the close button's own panel above it.
  bar->addSublayer(textLayer("closeGlyph", AttributedString(kCloseGlyph, kGlyph), *l.glyph));
  return bar;
}

}  // namespace

CaptionMeasures measureCaption(CaptionStyle style, const CaptionContent& content) {
  CaptionMeasures m;
  m.line12 = lineHeight(12);
  m.line13 = lineHeight(13);
  m.line14 = lineHeight(14);
  // A line is as tall as its text needs: a Chinese title falls back to a
  // face with a taller line than the caption's own font.
  if (style == CaptionStyle::segmented) {
    // The two texts are measured apart because the layout cuts each to its own share of the room.
    const Size project = measureText(AttributedString(content.caption.project, kSegmentProject)).size;
    const Size task = measureText(AttributedString(content.caption.task, kSegmentTask)).size;
    m.project = project.width;
    m.task = task.width;
    // Both segments are centred with line12, so the taller text sets the row for both: heights of
    // 15 and 18 give 18, and each text starts at y = 2 in the 22-point pill.
    m.line12 = std::max({m.line12, project.height, task.height});
  } else {
    const Size text = measureText(captionLine(style, content)).size;
    m.text = text.width;
    // Raises the height the layout will read for this style: line14 for the title bar, line12 for
    // the pills. Raising the other one would leave the row unchanged.
    double& line = style == CaptionStyle::titlebar ? m.line14 : m.line12;
    line = std::max(line, text.height);
  }
  // Just the width is taken; the layout centres the glyph with line13, the plain font's height.
  if (style == CaptionStyle::titlebar) m.glyph = measureText(AttributedString(kCloseGlyph, kGlyph)).size.width;
  return m;
}

void addCaptionLayers(Layer& root, const Rect& bounds, double margin, CaptionStyle style,
                      const CaptionContent& content, const AppSettings& settings, RingPaints& paints,
                      double scale) {
  // Leaves before any text is measured, as a hidden caption needs no sizes.
  if (style == CaptionStyle::hidden) return;
  const auto layout =
      layoutCaption(style, bounds, margin, content.caption.icon.has_value(), !content.caption.task.empty(),
                    measureCaption(style, content), content.place);
  // The ring is too narrow for a caption, so the root stays as it was.
  if (!layout) return;
  switch (layout->style) {
    case CaptionStyle::outlineDot:
    case CaptionStyle::accentRule: root.addSublayer(markedPill(*layout, content, settings, paints, scale)); break;
    case CaptionStyle::segmented: root.addSublayer(segmented(*layout, content, settings, paints, scale)); break;
    case CaptionStyle::titlebar: root.addSublayer(titlebar(*layout, content, settings, paints, scale)); break;
    // Not reached, since layoutCaption gives no layout for this style; it keeps the switch
    // complete.
    case CaptionStyle::hidden: break;
  }
}

}  // namespace gp
