#include "platform/graphics/FontCatalog.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>
#include <hb-ot.h>

#include "platform/graphics/cairo/PangoSupport.h"

namespace gp {

namespace {
// Faces that read well on screen, best first; the last of each list is a
// generic name the font configuration always resolves.
const std::vector<std::string> kSans = {"Inter", "Cantarell", "Noto Sans", "Open Sans", "Lato",
                                        "DejaVu Sans", "Sans"};
const std::vector<std::string> kRounded = {"Nunito", "Quicksand", "M PLUS Rounded 1c", "Varela Round"};
const std::vector<std::string> kMono = {"JetBrains Mono", "Noto Sans Mono", "DejaVu Sans Mono",
                                        "Liberation Mono", "Monospace"};
const std::vector<std::string> kSerif = {"Noto Serif", "DejaVu Serif", "Liberation Serif", "Serif"};
// Tried in this order for what a face lacks: broad symbol sets first, then
// Chinese (simplified forms). A symbol (an arrow, a key sign, a diamond) that
// a Chinese face also has is taken from a symbol set, so text without Chinese
// never opens the Chinese collections: tens of megabytes of outlines, of
// which every face opened keeps megabytes of tables and caches resident.
// The colour emoji face is deliberately not named: a colour font in the list
// claims digits and spaces (they have emoji forms) and draws them wide and
// grey. Font configuration still falls back to it for real emoji.
const std::vector<std::string> kFallbacks = {"Noto Sans Symbols2", "DejaVu Sans", "Noto Sans CJK SC", "Noto Sans SC",
                                             "WenQuanYi Micro Hei"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool has(const std::vector<std::string>& installed, const std::string& family) {
  std::string f = lower(family);
  return std::any_of(installed.begin(), installed.end(), [&](const std::string& i) { return lower(i) == f; });
}

std::string pick(const std::vector<std::string>& installed, const std::vector<std::string>& candidates,
                 const std::string& otherwise) {
  for (const std::string& c : candidates)
    if (has(installed, c)) return c;
  return otherwise;
}
}  // namespace

FontCatalog FontCatalog::chooseFrom(const std::vector<std::string>& installed) {
  Families f;
  f.sans = pick(installed, kSans, kSans.back());
  f.rounded = pick(installed, kRounded, f.sans);
  f.monospaced = pick(installed, kMono, kMono.back());
  f.serif = pick(installed, kSerif, kSerif.back());
  for (const std::string& c : kFallbacks)
    if (has(installed, c)) f.fallbacks.push_back(c);
  return FontCatalog(std::move(f));
}

const FontCatalog& FontCatalog::installed() {
  static const FontCatalog catalog = chooseFrom(installedFamilies());
  return catalog;
}

std::vector<std::string> FontCatalog::installedFamilies() {
  std::vector<std::string> names;
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
  for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
  g_free(families);
  std::sort(names.begin(), names.end());
  return names;
}

const std::string& FontCatalog::familyFor(FontDesign design) const {
  switch (design) {
    case FontDesign::Rounded: return families_.rounded;
    case FontDesign::Monospaced: return families_.monospaced;
    case FontDesign::Serif: return families_.serif;
    case FontDesign::Default: break;
  }
  return families_.sans;
}

std::string FontCatalog::familyList(FontDesign design) const {
  const std::string& face = familyFor(design);
  std::string list = face;
  for (const std::string& f : families_.fallbacks)
    if (lower(f) != lower(face)) list += "," + f;
  return list;
}

struct FontCatalog::MetricsCache {
  using Key = std::tuple<double, FontWeight, FontDesign, bool>;
  std::mutex mutex;
  std::map<Key, FontMetrics> byFont;
  std::atomic<uint64_t> laidOut{0};
};

uint64_t FontCatalog::textsLaidOut() const { return cache_->laidOut.load(std::memory_order_relaxed); }

void FontCatalog::noteTextLaidOut() const { cache_->laidOut.fetch_add(1, std::memory_order_relaxed); }

FontCatalog::FontCatalog(Families families)
    : families_(std::move(families)), cache_(std::make_shared<MetricsCache>()) {}

FontMetrics FontCatalog::metrics(const FontDescriptor& font) const {
  const MetricsCache::Key key{font.size, font.weight, font.design, font.monospacedDigits};
  {
    std::lock_guard lock(cache_->mutex);
    if (auto it = cache_->byFont.find(key); it != cache_->byFont.end()) return it->second;
  }
  const FontMetrics m = measure(font);
  std::lock_guard lock(cache_->mutex);
  cache_->byFont.emplace(key, m);
  return m;
}

FontMetrics FontCatalog::measure(const FontDescriptor& font) const {
  PangoContext* ctx = pango::threadContext();
  PangoFontDescription* desc = pango::describe(*this, font);
  double size = pango_font_description_get_size(desc) / static_cast<double>(PANGO_SCALE);
  FontMetrics m;
  PangoFontMetrics* pm = pango_context_get_metrics(ctx, desc, nullptr);
  m.ascender = pango_font_metrics_get_ascent(pm) / static_cast<double>(PANGO_SCALE);
  m.descender = -pango_font_metrics_get_descent(pm) / static_cast<double>(PANGO_SCALE);
  m.lineHeight = pango_font_metrics_get_height(pm) / static_cast<double>(PANGO_SCALE);
  if (m.lineHeight <= 0) m.lineHeight = m.ascender - m.descender;
  pango_font_metrics_unref(pm);
  // Cap and x heights come from the face's own tables when it has them.
  m.capHeight = size * 0.7;
  m.xHeight = size * 0.5;
  if (PangoFont* pf = pango_context_load_font(ctx, desc)) {
    if (hb_font_t* hb = pango_font_get_hb_font(pf)) {
      int xs = 0, ys = 0;
      hb_font_get_scale(hb, &xs, &ys);
      hb_position_t pos = 0;
      if (ys > 0 && hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_CAP_HEIGHT, &pos) && pos > 0)
        m.capHeight = size * pos / ys;
      if (ys > 0 && hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_X_HEIGHT, &pos) && pos > 0)
        m.xHeight = size * pos / ys;
    }
    g_object_unref(pf);
  }
  pango_font_description_free(desc);
  return m;
}

}  // namespace gp
