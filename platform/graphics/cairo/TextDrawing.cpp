/*
 * Draws a text layout through pango and, as pango's shape callback, the images set inline in it.
 */
#include "platform/graphics/cairo/TextDrawing.h"

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/graphics/cairo/CairoSupport.h"

namespace gp::text {

void draw(cairo_t* cr, const TextLayout& layout) {
  Point offset = TextLayoutAccess::offset(layout);
  cairo_save(cr);
  cairo_translate(cr, offset.x, offset.y);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, TextLayoutAccess::layout(layout));
  cairo_restore(cr);
}

void drawAttachment(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
  // With `doPath` pango wants only an outline added to the path, and an image has none.
  if (doPath || !attr->data) return;
  const auto& image = *static_cast<const std::shared_ptr<const Image>*>(attr->data);
  if (!image) return;
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  const PangoRectangle& r = attr->logical_rect;
  // Pango units, 1024 to a user-space unit, relative to the current point: an `r.y` of -12288 puts
  // the top 12 above it.
  Rect dest = Rect::make(x + r.x / double(PANGO_SCALE), y + r.y / double(PANGO_SCALE), r.width / double(PANGO_SCALE),
                         r.height / double(PANGO_SCALE));
  cairo::drawImage(cr, *image, dest, 1);
}

}  // namespace gp::text
