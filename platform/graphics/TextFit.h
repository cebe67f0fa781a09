#pragma once
// Finds the texts a window shows cut: laid out in their layer's bounds as
// the renderer lays them out, each text that is ellipsised, runs past its
// layer's width (unwrapped, untruncated text is drawn beyond it, over its
// neighbours or into a clip) or needs more height than its layer has
// (wrapped lines hang below it). Hidden and transparent subtrees and
// collapsed (zero-sized) text layers are passed by: they show nothing. A
// text that fits its layer is still cut where a layer drawn after it (a
// sibling placed too high, say) paints over it inside the clips both share.
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Layer.h"

namespace gp {

struct CutText {
  enum class How { Ellipsised, TooWide, TooTall, Covered };
  // The names of the named layers from the root down to the text's, "/"-joined.
  std::string path;
  std::string text;
  Size has;    // the text layer's bounds
  Size needs;  // what the laid-out text takes in them (unwrapped: one line)
  How how = How::Ellipsised;
  std::string coveredBy;  // the path of the layer over a covered text

  std::string describe() const;
};

// Allows half a point of slack, so sizes rounded to whole points never count.
std::vector<CutText> findCutTexts(const Layer& root);

}  // namespace gp
