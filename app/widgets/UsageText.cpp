/*
 * Assembles the coloured figures from the settings' two display flags and the compact formatters.
 * Each half is a small symbol followed by a bold value in the same colour, and the tokens start at
 * a tab stop so that they line up between rows.
 */
#include "app/widgets/UsageText.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/MetricsColumns.h"
#include "app/widgets/UsageFormat.h"

namespace gp::UsageText {

AttributedString usageText(const AppSettings& s, std::int64_t workSec, std::int64_t ctxTokens, bool always) {
  AttributedString out;
  const bool dur = s.showDuration(), tok = s.showTokens();
  if (!dur && !tok) return out;
  // With `always` set, two zero figures still show, as "⏱ 0s" and "◆ 0".
  if (workSec <= 0 && ctxTokens <= 0 && !always) return out;
  out.paragraph.alignment = TextAlignment::Left;
  out.paragraph.truncation = TruncationMode::Tail;
  out.paragraph.wraps = false;
  // The stop is the columns' own constant, which the tab before the tokens jumps to however wide
  // the duration is.
  out.paragraph.tabStops = {MetricsColumns::timeColX};
  const FontDescriptor prefixFont = Theme::rounded(9.5, FontWeight::Medium);
  const FontDescriptor valueFont = Theme::roundedMono(10.5, FontWeight::Bold);
  if (dur) {
    const DynamicColor green = Status::usageGreen(s);
    out.append("⏱ ", TextStyle::dynamic(prefixFont, green));
    out.append(UsageFormat::fmtDur(workSec), TextStyle::dynamic(valueFont, green));
  }
  if (tok) {
    const DynamicColor orange = Status::claudeOrange(s);
    // The tab is there only after a duration: 720 seconds and 12,000 tokens give "⏱ 12m", a tab
    // and "◆ 12k", while tokens alone start at the left edge.
    out.append(dur ? "\t◆ " : "◆ ", TextStyle::dynamic(prefixFont, orange));
    out.append(UsageFormat::fmtTok(ctxTokens), TextStyle::dynamic(valueFont, orange));
  }
  return out;
}

AttributedString pctString(const AppSettings& s, int pct) {
  return AttributedString(std::to_string(pct) + "%",
                          TextStyle::dynamic(Theme::rounded(10.5, FontWeight::Bold), Status::usageTint(pct, s)));
}

}  // namespace gp::UsageText
