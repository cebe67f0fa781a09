#pragma once
// Immediate drawing onto an image: paths, images, text, gradients. User space
// starts in points with the origin at the top left and y growing downwards;
// transforms change it. Text and images are always drawn upright on the
// target, so a caller that flips user space (y upwards) still gets readable
// text: then the origin given for them is their bottom-left corner.
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/StrokeStyle.h"

namespace gp {

class Image;
class TextLayout;

enum class CompositeOp { SourceOver, SourceAtop, SourceIn, DestinationIn, DestinationOut, Copy, Clear };

// A soft shadow under what `fill` draws while it is set.
struct PainterShadow {
  Color color = Color::rgb(0, 0, 0, 0.33);
  double blur = 3;  // the blur radius, in points
  Point offset;     // in user space
};

class Painter {
 public:
  ~Painter();
  Painter(Painter&&) noexcept;
  Painter& operator=(Painter&&) noexcept;

  // Pixels per point of the target.
  double backingScale() const;

  void save();
  void restore();
  void translate(double dx, double dy);
  void scaleBy(double sx, double sy);
  void rotate(double radians);
  AffineTransform currentTransform() const;  // user space to canvas points

  void setCompositeOp(CompositeOp op);
  // Everything drawn until the matching end is composited at once with `opacity`.
  void beginTransparencyLayer(double opacity);
  void endTransparencyLayer();
  void setShadow(std::optional<PainterShadow> shadow);

  void clip(const Path& path, FillRule rule = FillRule::NonZero);

  void fill(const Path& path, Color color, FillRule rule = FillRule::NonZero);
  void fillRect(const Rect& r, Color color);
  void stroke(const Path& path, Color color, const StrokeStyle& style);
  // An axial gradient inside `path`; locations as in a gradient layer.
  void fillLinearGradient(const Path& path, const std::vector<Color>& colors,
                          const std::vector<double>& locations, Point start, Point end);
  void drawImage(const Image& image, const Rect& dest, double opacity = 1);
  void drawText(const TextLayout& text, Point origin);

 private:
  friend struct PainterAccess;
  struct Impl;
  explicit Painter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
