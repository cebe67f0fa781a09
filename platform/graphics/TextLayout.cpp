/*
 * Builds a Pango layout from attributed text and answers questions about its size, baseline, lines
 * and fonts. The constructor does all the setting up: text and attributes first, then paragraph
 * settings, then width, ellipsis and height, and last an alignment offset for text that Pango was
 * given no width for. Bounds are measured at the first request and kept, which holds only because
 * nothing alters the layout afterwards. Pango counts in units of 1/PANGO_SCALE, so lengths are
 * multiplied on the way in and divided on the way out.
 */
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/graphics/cairo/PangoSupport.h"
#include "platform/graphics/cairo/TextDrawing.h"

namespace gp {

struct TextLayout::Impl {
  PangoLayout* layout = nullptr;
  double alignOffset = 0;  // alignment applied by hand when the engine has no width
  // Measured once: a layout does not change after it is made.
  mutable std::optional<Rect> ink, logical;
  ~Impl() {
    if (layout) g_object_unref(layout);
  }
};

namespace {
constexpr double kScale = PANGO_SCALE;

// Clamped before the conversion, since a value above 1 would wrap round in 16 bits. 0.5 becomes
// 32768.
guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

// Pango copies attributes as it works, and each copy frees its own data. Every copy therefore gets
// a shared pointer of its own on the heap, which also keeps the image alive as long as the
// attribute.
gpointer copyImageRef(gconstpointer data) {
  return new std::shared_ptr<const Image>(*static_cast<const std::shared_ptr<const Image>*>(data));
}
void freeImageRef(gpointer data) { delete static_cast<std::shared_ptr<const Image>*>(data); }

// Limits the attribute to the run's bytes, end excluded, and hands it over to the list, which
// frees it.
void insert(PangoAttrList* list, PangoAttribute* a, const TextRun& run) {
  a->start_index = static_cast<guint>(run.start);
  a->end_index = static_cast<guint>(run.start + run.length);
  pango_attr_list_insert(list, a);
}

// Blanks and tabs are set in the run's own face. Left to the engine, a blank
// after a glyph that only a fallback font has (a colour emoji such as the
// stopwatch) takes that font's far wider blank, which pushes the rest of the
// line (and its tab stops) to the right.
void spacesInOwnFace(PangoAttrList* list, const std::string& text, const TextRun& run) {
  const size_t end = run.start + run.length;
  for (size_t i = run.start; i < end;) {
    // Comparing single bytes works in UTF-8, where the bytes of a longer character are never equal
    // to a blank or a tab.
    if (text[i] != ' ' && text[i] != '\t') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < end && (text[j] == ' ' || text[j] == '\t')) ++j;
    PangoAttribute* a = pango_attr_fallback_new(FALSE);
    a->start_index = static_cast<guint>(i);
    a->end_index = static_cast<guint>(j);
    pango_attr_list_insert(list, a);
    i = j;
  }
}

PangoAttrList* attributesOf(const AttributedString& text, const FontCatalog& fonts) {
  PangoAttrList* list = pango_attr_list_new();
  for (const TextRun& run : text.runs()) {
    const TextStyle& st = run.style;
    PangoFontDescription* desc = pango::describe(fonts, st.font);
    insert(list, pango_attr_font_desc_new(desc), run);
    // The attribute holds its own copy of the description, so this one can go at once.
    pango_font_description_free(desc);
    insert(list, pango_attr_foreground_new(channel(st.color.r), channel(st.color.g), channel(st.color.b)), run);
    // The engine reads an alpha of 0 as "unset", so fully clear text keeps 1/65535.
    insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(st.color.a))), run);
    if (st.underline) insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), run);
    if (st.baselineOffset != 0) insert(list, pango_attr_rise_new(static_cast<int>(st.baselineOffset * kScale)), run);
    if (st.font.monospacedDigits) insert(list, pango_attr_font_features_new("tnum 1"), run);
    spacesInOwnFace(list, text.text(), run);
    if (run.attachment) {
      const Rect& b = run.attachment->bounds;
      // Pango measures y downwards from the baseline, the attachment's bounds upwards, hence the
      // negated top edge. With origin y at -3 and height 16 the box starts at -13: 13 units above
      // the baseline and 3 below it.
      PangoRectangle r{0, static_cast<int>(-(b.origin.y + b.height()) * kScale),
                       static_cast<int>(b.width() * kScale), static_cast<int>(b.height() * kScale)};
      auto* ref = new std::shared_ptr<const Image>(run.attachment->image);
      insert(list, pango_attr_shape_new_with_data(&r, &r, ref, copyImageRef, freeImageRef), run);
    }
  }
  return list;
}

PangoEllipsizeMode ellipsis(TruncationMode m) {
  switch (m) {
    case TruncationMode::Head: return PANGO_ELLIPSIZE_START;
    case TruncationMode::Middle: return PANGO_ELLIPSIZE_MIDDLE;
    case TruncationMode::Tail: return PANGO_ELLIPSIZE_END;
    case TruncationMode::None: break;
  }
  return PANGO_ELLIPSIZE_NONE;
}
}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, const TextLayoutOptions& options,
                       const FontCatalog& fonts)
    : TextLayout(AttributedString(text, style), options, fonts) {}

TextLayout::TextLayout(const AttributedString& text, const TextLayoutOptions& options, const FontCatalog& fonts)
    : impl_(std::make_unique<Impl>()) {
  fonts.noteTextLaidOut();
  PangoLayout* l = impl_->layout = pango_layout_new(pango::threadContext());
  pango_layout_set_text(l, text.text().data(), static_cast<int>(text.text().size()));
  PangoAttrList* attrs = attributesOf(text, fonts);
  pango_layout_set_attributes(l, attrs);
  // The layout has taken its own reference, so the one from attributesOf() is given up here.
  pango_attr_list_unref(attrs);

  const ParagraphStyle& ps = text.paragraph;
  PangoAlignment align = PANGO_ALIGN_LEFT;
  if (ps.alignment == TextAlignment::Center) align = PANGO_ALIGN_CENTER;
  if (ps.alignment == TextAlignment::Right) align = PANGO_ALIGN_RIGHT;
  pango_layout_set_alignment(l, align);
  pango_layout_set_justify(l, ps.alignment == TextAlignment::Justified);
  if (!ps.tabStops.empty()) {
    // TRUE makes the positions whole pixels instead of Pango units, which is why the stops are
    // rounded and not multiplied by the scale: 27.6 becomes 28.
    PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(ps.tabStops.size()), TRUE);
    for (size_t i = 0; i < ps.tabStops.size(); ++i)
      pango_tab_array_set_tab(tabs, static_cast<gint>(i), PANGO_TAB_LEFT,
                              static_cast<gint>(std::lround(ps.tabStops[i])));
    pango_layout_set_tabs(l, tabs);
    pango_tab_array_free(tabs);
  }
  if (ps.lineSpacing > 0) pango_layout_set_spacing(l, static_cast<int>(ps.lineSpacing * kScale));

  TruncationMode trunc = ps.truncation;
  // Pango limits lines only while it ellipsises, so a maximum number of lines without a truncation
  // mode cuts at the tail.
  if (trunc == TruncationMode::None && options.maxLines > 0) trunc = TruncationMode::Tail;
  bool truncating = trunc != TruncationMode::None && options.width && *options.width > 0;
  // Pango breaks lines at any width it is given unless it ellipsises. Text that neither wraps nor
  // truncates therefore gets none, and runs past the box on one line.
  bool engineWidth = options.width && *options.width > 0 && (ps.wraps || truncating);
  pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  if (engineWidth) pango_layout_set_width(l, static_cast<int>(*options.width * kScale));
  if (truncating) {
    // Pango reads a negative height as lines per paragraph and a positive one as a limit in its
    // units. 0 here means no limit was found, as for wrapped text with neither a line count nor a
    // height; passed on, it would cut the text to a single line, so the ellipsis is left off.
    int height = 0;
    if (!ps.wraps) height = -1;  // one line per paragraph
    else if (options.maxLines > 0) height = -options.maxLines;
    else if (options.height) height = static_cast<int>(std::min(*options.height * kScale, double(INT_MAX)));
    if (height != 0) {
      pango_layout_set_ellipsize(l, ellipsis(trunc));
      pango_layout_set_height(l, height);
    }
  }
  if (!engineWidth && options.width) {
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    // Text 60 wide in a box of 100 moves right by 20 when centred and by 40 when right-aligned.
    // Wider text gives a negative offset: 140 centred in 100 starts at -20 and overhangs both
    // sides equally.
    double spare = *options.width - logical.width / kScale;
    if (ps.alignment == TextAlignment::Center) impl_->alignOffset = spare / 2;
    if (ps.alignment == TextAlignment::Right) impl_->alignOffset = spare;
  }
}

// These stay in this file because destroying or moving the owned Impl needs its full definition. A
// moved-from layout has no Impl left and may only be assigned to or destroyed.
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

Size TextLayout::size() const { return logicalBounds().size; }

Rect TextLayout::inkBounds() const {
  if (!impl_->ink) measureExtents();
  return *impl_->ink;
}

Rect TextLayout::logicalBounds() const {
  if (!impl_->logical) measureExtents();
  return *impl_->logical;
}

// One query yields both rectangles, so asking for either fills both. The hand-made alignment
// offset is added to x, as Pango knows nothing of it.
void TextLayout::measureExtents() const {
  PangoRectangle ink, logical;
  pango_layout_get_extents(impl_->layout, &ink, &logical);
  impl_->ink = Rect::make(ink.x / kScale + impl_->alignOffset, ink.y / kScale, ink.width / kScale, ink.height / kScale);
  impl_->logical = Rect::make(logical.x / kScale + impl_->alignOffset, logical.y / kScale, logical.width / kScale,
                              logical.height / kScale);
}

double TextLayout::firstBaseline() const { return pango_layout_get_baseline(impl_->layout) / kScale; }

int TextLayout::lineCount() const { return pango_layout_get_line_count(impl_->layout); }

bool TextLayout::isTruncated() const { return pango_layout_is_ellipsized(impl_->layout); }

std::vector<std::string> TextLayout::runFamilies() const {
  std::vector<std::string> families;
  PangoLayoutIter* it = pango_layout_get_iter(impl_->layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    // A null run marks the end of a line. `continue` in a do-while loop goes to the condition, so
    // the iterator still advances.
    if (!run || !run->item->analysis.font) continue;
    PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
    const char* family = pango_font_description_get_family(face);
    // The family name belongs to the description, so it is copied before that is freed.
    families.emplace_back(family ? family : "");
    pango_font_description_free(face);
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  return families;
}

// The pointer is lent without a new reference and is valid only as long as the TextLayout that
// owns it.
PangoLayout* TextLayoutAccess::layout(const TextLayout& t) { return t.impl_->layout; }

// Whoever draws the raw layout must add this to its position, or text aligned by hand appears at
// the left edge.
Point TextLayoutAccess::offset(const TextLayout& t) { return {t.impl_->alignOffset, 0}; }

}  // namespace gp
