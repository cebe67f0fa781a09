#pragma once
// Private to the graphics floor: drawing laid-out text into a cairo context.
#include <pango/pangocairo.h>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"

namespace gp {

struct TextLayoutAccess {
  static PangoLayout* layout(const TextLayout& t);
  // Offset from the box origin to where the pango layout is drawn.
  static Point offset(const TextLayout& t);
};

namespace text {
// Draws `layout` with its box's top-left corner at the current user-space
// origin; user space must be y-down here.
void draw(cairo_t* cr, const TextLayout& layout);
// The text engine's callback for inline images.
void drawAttachment(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer data);
}  // namespace text

}  // namespace gp
