/*
 * Lays out a view and turns the resulting sizes and positions into text. Each direct subview gets
 * a label from its type or its identifier, and the collected lines are then joined into one
 * string.
 */
#include "installer/window/LayoutReport.h"

#include <vector>

#include "installer/window/GlowView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"

namespace gp::installer {

namespace {

// The cast cuts toward zero and does not round: 12.9 gives "12" and -0.5 gives "0".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

std::string size(Size s) { return whole(s.width) + "×" + whole(s.height); }

std::string labelOf(const View& v) {
  if (dynamic_cast<const GlowView*>(&v)) return "glow";
  // Identifiers are compared before the two type tests below, so a stack view identified as
  // "headline" is reported as headline and not as cards.
  for (const char* id : {"headline", "subhead", "uninstall"})
    if (v.identifier() == id) return id;
  if (dynamic_cast<const StackView*>(&v)) return "cards";
  if (dynamic_cast<const ImageView*>(&v)) return "icon";
  return "slot";
}

}  // namespace

std::string layoutReport(View* content) {
  if (!content) return "no content view";
  content->layoutSubtreeIfNeeded();
  const Size fitting = content->fittingSize();
  std::vector<std::string> lines = {"fitting " + size(fitting), "frame " + size(content->frame().size)};
  for (const auto& sub : content->subviews()) {
    const Rect f = sub->frame();
    lines.push_back(labelOf(*sub) + " y=" + whole(f.origin.y) + " " + size(f.size));
  }
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n  ") + line;
  return out;
}

}  // namespace gp::installer
