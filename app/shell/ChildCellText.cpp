/*
 * Builds the short styled texts of a session row from a status, a step or a project name. Each
 * public function picks the words and a dynamic colour and ends in oneLine, so all results share
 * one rule: a single line, cut at its end when too long. Nothing is kept between calls.
 */
#include "app/shell/ChildCellText.h"

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp::ChildCellText {

namespace {
AttributedString oneLine(AttributedString text) {
  text.paragraph.wraps = false;
  text.paragraph.truncation = TruncationMode::Tail;
  return text;
}
}  // namespace

AttributedString desktopMetaText(SessionStatus status, const AppSettings& s) {
  const FontDescriptor font = Theme::rounded(10.5, FontWeight::Medium);
  const Lang lang = s.effectiveLang();
  if (status == SessionStatus::working)
    return oneLine({L(lang, "▸ 正在回复…", "▸ Replying…"), TextStyle::dynamic(font, Status::accent(SessionStatus::working, s))});
  if (status == SessionStatus::done)
    return oneLine({L(lang, "✓ 回复完成", "✓ Reply done"), TextStyle::dynamic(font, Status::accent(SessionStatus::done, s))});
  // Every status but working and done ends here, so a new status value reads as idle until it gets
  // a branch above.
  return oneLine({L(lang, "空闲中", "Idle"), TextStyle::dynamic(font, colors::kTertiaryLabel)});
}

AttributedString stepText(const std::string& step, const AppSettings& s) {
  return oneLine({"▸ " + step, TextStyle::dynamic(Theme::rounded(10.5, FontWeight::Medium), Status::accent(SessionStatus::working, s))});
}

AttributedString prefixProject(const std::string& name, const AttributedString& meta, const AppSettings&) {
  // The separator belongs to the name's run and takes its semibold style.
  AttributedString out(meta.empty() ? name : name + " · ",
                       TextStyle::dynamic(Theme::rounded(10.5, FontWeight::Semibold), colors::kSecondaryLabel));
  out.append(meta);
  // Taken over from meta by hand; oneLine then overrides only wrapping and truncation.
  out.paragraph = meta.empty() ? ParagraphStyle{} : meta.paragraph;
  return oneLine(std::move(out));
}

AttributedString idleTitle(const AppSettings& s) {
  return oneLine({L(s.effectiveLang(), "空闲", "Idle") + "  ",
                  TextStyle::dynamic(Theme::font(16, FontWeight::Medium), colors::kSecondaryLabel)});
}

}  // namespace gp::ChildCellText
