#include "platform/graphics/TextFit.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/graphics/TextLayout.h"

namespace gp {
namespace {

constexpr double kSlack = 0.5;
// Less than this much of a text under another layer is an edge touching, not a cover.
constexpr double kCover = 1.5;

// A layer that paints where it lies, in the root's coordinates and inside its clips.
struct Painted {
  Rect shown;
  std::string path;
  std::optional<std::size_t> text;  // its entry in the found texts
};

struct FitWalk {
  std::vector<CutText> cut;
  std::vector<CutText> texts;  // every text shown, for the cover check
  std::vector<Rect> textShown;
  std::vector<Painted> painted;  // in drawing order
};

// Where a layer paints over what lies below it, in its own coordinates:
// its bounds, a filled shape's outline; nothing for an empty layer or a
// stroke alone (a thin line, a ring around its content, never a cover).
std::optional<Rect> paintedArea(const Layer& l) {
  if (l.kind() == LayerKind::Shape) {
    const auto& shape = static_cast<const ShapeLayer&>(l);
    if (shape.fillColor.a <= 0.05) return std::nullopt;
    return shape.path.bounds();
  }
  if (l.backgroundColor.a > 0.05 || l.contents || l.kind() == LayerKind::Gradient || l.kind() == LayerKind::Text)
    return l.bounds.standardized();
  return std::nullopt;
}

void walk(const Layer& layer, const std::string& path, const AffineTransform& toRoot, const Rect& clip, FitWalk& w) {
  if (layer.hidden || layer.opacity <= 0) return;
  const std::string here = layer.name.empty() ? path : (path.empty() ? layer.name : path + "/" + layer.name);
  const Rect bounds = layer.bounds.standardized();
  const Size box = bounds.size;
  std::optional<std::size_t> textIndex;
  if (layer.kind() == LayerKind::Text && box.width > 0 && box.height > 0) {
    const auto& t = static_cast<const TextLayer&>(layer);
    const AttributedString text = t.resolvedText();
    if (!text.text().empty()) {
      // As the renderer lays it out: at the layer's width and height.
      const TextLayout laid(text, TextLayoutOptions{box.width, box.height, 0});
      const Size needs = laid.size();
      CutText found{here, std::string(text.text()), box, needs, CutText::How::Ellipsised};
      std::optional<CutText::How> how;
      if (laid.isTruncated())
        how = CutText::How::Ellipsised;
      else if (needs.width > box.width + kSlack)
        how = CutText::How::TooWide;
      else if (needs.height > box.height + kSlack)
        how = CutText::How::TooTall;
      if (how) {
        found.how = *how;
        w.cut.push_back(found);
      } else {
        const Rect ink = laid.logicalBounds().offsetBy(bounds.minX(), bounds.minY()).intersection(bounds);
        const Rect shown = toRoot.applyToRect(ink).intersection(clip);
        if (!shown.isEmpty()) {
          textIndex = w.texts.size();
          w.texts.push_back(found);
          w.textShown.push_back(shown);
        }
      }
    }
  }
  if (const auto area = paintedArea(layer)) {
    const Rect shown = toRoot.applyToRect(*area).intersection(clip);
    if (!shown.isEmpty()) w.painted.push_back({shown, here, textIndex});
  }
  const Rect inner = layer.masksToBounds ? clip.intersection(toRoot.applyToRect(bounds)) : clip;
  if (inner.isEmpty() && layer.masksToBounds) return;
  const AffineTransform local = layer.sublayerTransform().then(toRoot);
  for (const auto& sub : layer.sublayers()) walk(*sub, here, sub->transformToSuperlayer().then(local), inner, w);
}

}  // namespace

std::string CutText::describe() const {
  const char* what = how == How::Ellipsised ? "ellipsised"
                     : how == How::TooWide  ? "too wide"
                     : how == How::TooTall  ? "too tall"
                                            : "covered";
  char sizes[96];
  std::snprintf(sizes, sizeof sizes, " (has %.1f x %.1f, needs %.1f x %.1f)", has.width, has.height, needs.width,
                needs.height);
  return std::string(what) + ": \"" + text + "\" at " + (path.empty() ? "(root)" : path) + sizes +
         (coveredBy.empty() ? "" : " under " + coveredBy);
}

std::vector<CutText> findCutTexts(const Layer& root) {
  FitWalk w;
  constexpr double kFar = std::numeric_limits<double>::max() / 4;
  walk(root, "", AffineTransform(), Rect::make(-kFar, -kFar, 2 * kFar, 2 * kFar), w);
  // A text under something drawn after it is cut where it is covered.
  for (std::size_t i = 0; i < w.painted.size(); ++i) {
    const auto& p = w.painted[i];
    if (!p.text) continue;
    const Rect text = w.textShown[*p.text];
    for (std::size_t j = i + 1; j < w.painted.size(); ++j) {
      const Rect over = text.intersection(w.painted[j].shown);
      if (over.size.width > kCover && over.size.height > kCover) {
        CutText c = w.texts[*p.text];
        c.how = CutText::How::Covered;
        c.coveredBy = w.painted[j].path;
        w.cut.push_back(c);
        break;
      }
    }
  }
  return w.cut;
}

}  // namespace gp
