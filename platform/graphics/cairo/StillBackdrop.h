#pragma once
// Private to the graphics floor: pictures of what a kept tree draws under
// the layers that move, so a frame that only carries animations on copies
// one into each damaged part and draws from the first layer that moves
// there on, instead of drawing the whole still stack under it (window
// background, surfaces, cards, glows) again in every part.
//
// For a part, the way down to the first layer that moves and shows in it
// passes only through layers that draw whole without a group (opaque, a
// shadow of a fixed path, a mask that lets the part through), so drawing may
// stop there and go on later. A picture holds the still layers drawn before
// that layer, over the pixels of the parts that took that way (each step's
// layer and place among its siblings); layers that move elsewhere are left
// out of it, as they show nothing in those parts. A subtree that moves only
// elsewhere (a row whose dots wave away from the part) is passed by: the
// picture holds its still layers, when it draws them without a group, and
// the way goes on to the next sibling that moves there. The owner forgets all
// pictures whenever the tree is built anew, which is whenever anything but
// an animation changed, and whenever the canvas changes (size, scale, flip,
// background). A picture covers whole tiles of the canvas around its parts,
// so that a part that grows a little every frame (a sonar ring) finds it
// again for a few frames at a time. They cost what they cover, 4 bytes a
// pixel, at most twice the canvas; a picture no part used for a while is let
// go.
#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/cairo/RenderTree.h"

namespace gp::render {

class StillBackdrop {
 public:
  // Starts a frame of `root` on `target`: pictures of another canvas go, and
  // all of them when other layers move than at the last frame.
  void begin(const Node& root, const Image& target, Color background, bool flipped);
  // Draws one part (whole target pixels) of `target` on `cr` from a picture
  // and what moves in it and lies above. False, with the part's pixels not
  // yet right, when the part cannot start from a picture: the caller draws
  // it whole.
  bool drawPart(cairo_t* cr, Image& target, const Node& root, const Rect& part, ShadowCache* shadows);
  void forget();
  size_t bytes() const;

  struct Step {
    const Node* node;  // none: after all of the superlayer's nodes
    size_t index;      // among its superlayer's nodes, in drawing order
  };
  // For a step of a picture's way: the children of its layer drawn from the
  // way's next step on that may show in the picture's pixels (the next step
  // itself when it is the last, those above it that move, and the still
  // ones that reach the pixels), as its layer's children were counted and
  // ordered when noted. A part draws only those: the rest of a list's rows
  // are not even looked at.
  struct Above {
    std::vector<uint32_t> indices;
    size_t count = 0;
    uint32_t reorders = 0;
  };

 private:
  struct Picture {
    std::vector<std::pair<const Layer*, size_t>> key;
    int x = 0, y = 0;  // where the pixels lie on the canvas
    Image pixels;
    bool blank = false;  // nothing still under what moves there: the part is cleared
    uint64_t usedAt = 0;
    size_t keyHash = 0;  // of `key`: a look-up compares it first
    // Per step of the way but the last; noted at the picture's first use.
    std::vector<Above> above;
    bool aboveKnown = false;
  };
  // The picture for the way over at least those pixels; none when a mask
  // on the way cuts them.
  Picture* pictureFor(const std::vector<Step>& way, int x0, int y0, int x1, int y1, ShadowCache* shadows);
  // A new picture of the way over those pixels; none when a mask on the
  // way cuts them.
  Picture* drawPicture(const std::vector<Step>& way, size_t hash, int x0, int y0, int x1, int y1,
                       ShadowCache* shadows);

  std::vector<Picture> pictures_;
  std::vector<const Layer*> moving_;     // the layers that moved at the last frame
  std::vector<const Layer*> movingNow_;  // those of this frame, as they are found
  std::vector<Step> way_;                // the way of the part being drawn
  int width_ = 0, height_ = 0;
  double scale_ = 1;
  Color background_ = Color::clear();
  bool flipped_ = false;
  uint64_t frame_ = 0;
};

}  // namespace gp::render
