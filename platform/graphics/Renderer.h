#pragma once
// Draws a layer tree as it looks at a media time into an image. The root
// layer is placed in the canvas's point space (y growing upwards unless the
// options flip it); scale is pixels per point. Shadows are blurred, masks and
// clipping apply, text and images are drawn upright.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/FramePresentations.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"

namespace gp {

struct RenderOptions {
  Color background = Color::clear();
  bool flipped = false;  // the canvas's y grows downwards from its top edge
  // Only these target pixels (rows from the top) are cleared and drawn anew;
  // the rest of the target keeps what it holds.
  std::optional<Rect> region;
  // The same for several parts (with `region`, all of them): each is drawn
  // on its own, so what lies between them costs nothing.
  std::vector<Rect> regions;
  // For a tree drawn frame after frame: the renderer keeps what it built of
  // it for the next frame, and when the tree changed in nothing but its
  // animations since the last one (`onlyAnimationsChanged`), builds anew
  // only the layers that animate; and each part then starts from a kept
  // picture of the still layers that lie under the first one that moves.
  bool keepTree = false;
  bool onlyAnimationsChanged = false;
  // The presentations of the layers that animate, already made for this
  // media time (by the damage walk of the same frame): not made again.
  const FramePresentations* presentations = nullptr;
};

class ShadowCache;
struct KeptTrees;

// Keeps blurred shadows (and the trees it is asked to keep) between frames,
// so a renderer belongs to one thread; copies share what it keeps.
class Renderer {
 public:
  explicit Renderer(FontCatalog fonts = FontCatalog::installed());

  Image render(const Layer& root, double mediaTime, Size canvas, double scale,
               const RenderOptions& options = {}) const;
  // Draws over `target` (its size and scale give the canvas); nothing is cleared
  // unless the options' background is opaque or they name a region.
  void renderInto(Image& target, const Layer& root, double mediaTime, const RenderOptions& options = {}) const;
  Expected<void> renderPng(const Layer& root, double mediaTime, Size canvas, double scale, const std::string& path,
                           const RenderOptions& options = {}) const;
  const FontCatalog& fonts() const { return fonts_; }
  // Lets go of what is kept for frames of `root` (its tree and the picture of
  // its still layers: a canvas's size): the next frame of it builds anew.
  void forget(const Layer& root) const;
  // Lets go of every blurred shadow kept for later frames and of what is
  // kept for trees no longer drawn: after a burst of drawing (a ring, a
  // toast) whose shapes will not come back soon. Later frames blur anew.
  void forgetCaches() const;
  // Lets go of the blurred shadows no frame used since the last call (what a
  // scroll went past, a preview no longer shown), and of what is kept for
  // trees no longer drawn; what frames still use stays.
  void forgetStaleCaches() const;
  // The pictures of still layers kept for trees drawn frame after frame
  // (under what animates, each damaged part starts from one).
  size_t keptPictureBytes() const;

 private:
  FontCatalog fonts_;
  std::shared_ptr<ShadowCache> shadows_;
  std::shared_ptr<KeptTrees> kept_;
};

}  // namespace gp
