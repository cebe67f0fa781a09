/*
 * Gives text code one lazily made Pango context per thread and turns font descriptors into Pango
 * descriptions, with the weight mapping feeding the latter.
 */
#include "platform/graphics/cairo/PangoSupport.h"

#include "platform/graphics/cairo/TextDrawing.h"

namespace gp::pango {

namespace {
// Drops the context's reference when its thread ends.
struct ContextHolder {
  PangoContext* context = nullptr;
  ~ContextHolder() {
    if (context) g_object_unref(context);
  }
};
}  // namespace

PangoContext* threadContext() {
  thread_local ContextHolder holder;
  if (!holder.context) {
    // The default font map belongs to Pango, so it is not released here.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    holder.context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(holder.context, options);
    // Pango keeps its own copy of the options.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(holder.context, FALSE);
    pango_cairo_context_set_shape_renderer(holder.context, text::drawAttachment, nullptr, nullptr);
  }
  // Borrowed: the holder keeps the reference, so callers must not unref it.
  return holder.context;
}

PangoWeight weight(FontWeight w) {
  switch (w) {
    case FontWeight::UltraLight: return PANGO_WEIGHT_ULTRALIGHT;
    case FontWeight::Thin: return PANGO_WEIGHT_THIN;
    case FontWeight::Light: return PANGO_WEIGHT_LIGHT;
    case FontWeight::Regular: return PANGO_WEIGHT_NORMAL;
    case FontWeight::Medium: return PANGO_WEIGHT_MEDIUM;
    case FontWeight::Semibold: return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::Bold: return PANGO_WEIGHT_BOLD;
    // The names cross here: Pango's HEAVY (900) is the step above ULTRABOLD (800), so it serves
    // Black.
    case FontWeight::Heavy: return PANGO_WEIGHT_ULTRABOLD;
    case FontWeight::Black: return PANGO_WEIGHT_HEAVY;
  }
  return PANGO_WEIGHT_NORMAL;
}

PangoFontDescription* describe(const FontCatalog& catalog, const FontDescriptor& font) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, catalog.familyList(font.design).c_str());
  pango_font_description_set_weight(d, weight(font.weight));
  // Zero, negative, NaN and sizes from 10000 up become 13.
  double size = font.size > 0 && font.size < 10000 ? font.size : 13;
  // Absolute, so font resolution does not scale it: 13 becomes 13 × 1024 = 13312 Pango units.
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  return d;
}

}  // namespace gp::pango
