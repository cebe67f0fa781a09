#pragma once
// The fixed columns of the usage figures under every session and agent row:
// the time-and-tokens text from the left edge (tokens from a tab stop), the
// context percent capsule at a column that depends only on the display
// settings, and the model chip at the next such column. Each column that is
// switched off moves the later ones left by its slot.
#include "app/settings/AppSettings.h"

namespace gp {

struct MetricsColumns {
  static constexpr double timeColX = 42;  // tab stop of the tokens half of the text
  static constexpr double pctSlotW = 48;
  static constexpr double modelSlotW = 70;
  static constexpr double kGap = 6;        // least room between neighbouring columns
  static constexpr double kFreeMetaW = 96;  // least width when the text column runs free

  bool showDuration = true;
  bool showTokens = true;
  bool capsule = true;  // the context gauge is drawn as the percent capsule
  bool showModel = true;

  static MetricsColumns from(const AppSettings& settings);

  // 96 with both halves of the text, 48 with one, 0 with none.
  double metaColW() const;
  double modelColStart() const;
  double reservedWidth() const;
  // The width the row asks for: the reserved width, or at least 96 when the
  // text may run free.
  double width(bool freeMeta) const;

  // Where the capsule and the chip start, given the widths of the text and
  // the capsule (0 for an empty one). The fixed columns hold unless
  // a longer element before them pushes them right by the 6-point gap; an
  // empty capsule claims no gap of its own.
  struct Placement {
    double pctX = 0;
    double modelX = 0;
    bool showPct = true;    // false: no room for the capsule
    bool showModel = true;  // false: no room for the chip
    bool operator==(const Placement&) const = default;
  };
  Placement place(double metaWidth, double pctWidth) const;

  // place() within `room` points. Where the fixed columns run past it the
  // chips give way: the model chip slides left toward the capsule, then both
  // toward the text, never closer than the gap; then the model chip goes,
  // then the capsule. The text, the figures, is never moved or cut here.
  Placement fit(double metaWidth, double pctWidth, double modelWidth, double room) const;
  // Where the last element shown ends.
  static double end(const Placement& p, double metaWidth, double pctWidth, double modelWidth);
};

}  // namespace gp
