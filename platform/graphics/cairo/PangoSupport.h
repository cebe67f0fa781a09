#pragma once
// Private to the graphics floor: the text engine's context and font
// descriptions. Never included from a public header.
#include <pango/pangocairo.h>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/FontDescriptor.h"

namespace gp::pango {

// A context for this thread, set up so that layouts measure the same at
// every scale: no hinting, unrounded glyph positions, sizes in points.
PangoContext* threadContext();

PangoWeight weight(FontWeight w);

// Caller frees with pango_font_description_free.
PangoFontDescription* describe(const FontCatalog& catalog, const FontDescriptor& font);

}  // namespace gp::pango
