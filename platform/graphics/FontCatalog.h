#pragma once
// Which installed font families stand for each font design, and the metrics
// of a font. The catalogue is chosen once from the installed fonts; tests and
// tools may build their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/FontDescriptor.h"

namespace gp {

struct FontMetrics {
  double ascender = 0;   // above the baseline
  double descender = 0;  // below the baseline, negative
  double lineHeight = 0;
  double capHeight = 0;
  double xHeight = 0;
};

class FontCatalog {
 public:
  struct Families {
    std::string sans;        // the system face
    std::string rounded;     // the rounded design (the system face when none is installed)
    std::string monospaced;
    std::string serif;
    // Tried in order for characters the face lacks: symbol sets, then
    // Chinese. A design's own face is left out of its list.
    std::vector<std::string> fallbacks;
  };

  explicit FontCatalog(Families families);

  // Chosen from the installed fonts at first use; the same for the life of the process.
  static const FontCatalog& installed();
  // The choice `installed()` makes, given the installed family names.
  static FontCatalog chooseFrom(const std::vector<std::string>& installedFamilies);
  static std::vector<std::string> installedFamilies();

  const Families& families() const { return families_; }
  const std::string& familyFor(FontDesign design) const;
  // The face followed by the fallbacks, comma-separated, for the text engine.
  std::string familyList(FontDesign design) const;

  // Measured once per font and kept (a measure shapes sample text); any thread.
  FontMetrics metrics(const FontDescriptor& font) const;
  // The same for every copy of one catalogue, and for no other: what was
  // laid out with one copy holds for all of them.
  std::shared_ptr<const void> identity() const { return cache_; }
  // How many texts were laid out with this catalogue (any copy of it), so
  // far: a display that lays out per frame shows here.
  uint64_t textsLaidOut() const;
  void noteTextLaidOut() const;

 private:
  struct MetricsCache;
  FontMetrics measure(const FontDescriptor& font) const;

  Families families_;
  std::shared_ptr<MetricsCache> cache_;
};

}  // namespace gp
