#include "app/widgets/UsageText.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/MetricsColumns.h"
#include "app/widgets/UsageFormat.h"

namespace gp::UsageText {

AttributedString usageText(const AppSettings& s, Appearance appearance, std::int64_t workSec,
                           std::int64_t ctxTokens, bool always) {
  AttributedString out;
  const bool dur = s.showDuration(), tok = s.showTokens();
  if (!dur && !tok) return out;
  if (workSec <= 0 && ctxTokens <= 0 && !always) return out;
  out.paragraph.alignment = TextAlignment::Left;
  out.paragraph.truncation = TruncationMode::Tail;
  out.paragraph.wraps = false;
  out.paragraph.tabStops = {MetricsColumns::timeColX};
  const FontDescriptor prefixFont = Theme::rounded(9.5, FontWeight::Medium);
  const FontDescriptor valueFont = Theme::roundedMono(10.5, FontWeight::Bold);
  if (dur) {
    const Color green = Status::usageGreen(s).resolve(appearance);
    out.append("⏱ ", {prefixFont, green});
    out.append(UsageFormat::fmtDur(workSec), {valueFont, green});
  }
  if (tok) {
    const Color orange = Status::claudeOrange(s).resolve(appearance);
    out.append(dur ? "\t◆ " : "◆ ", {prefixFont, orange});
    out.append(UsageFormat::fmtTok(ctxTokens), {valueFont, orange});
  }
  return out;
}

AttributedString pctString(const AppSettings& s, Appearance appearance, int pct) {
  return AttributedString(std::to_string(pct) + "%",
                          {Theme::rounded(10.5, FontWeight::Bold),
                           Status::usageTint(pct, s).resolve(appearance)});
}

}  // namespace gp::UsageText
