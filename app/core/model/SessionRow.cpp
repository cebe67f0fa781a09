/*
 * Derives a row's identity, labels and badge from its fields on each call; nothing is cached, so a
 * changed field shows at once.
 */
#include "app/core/model/SessionRow.h"

#include <cstdio>

#include "app/core/model/CtxPercent.h"
#include "app/settings/AppSettings.h"

namespace gp {

std::string lastPathComponent(const std::string& path) {
  // Trailing slashes are skipped first: "/a/b//" brings end from 6 to 4, the slash before it is at
  // 2, and the result is "b".
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  if (end <= 1) return path.substr(0, end == 0 ? 0 : 1);
  std::size_t slash = path.rfind('/', end - 1);
  std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin, end - begin);
}

std::string SessionRow::id() const {
  if (isDesktop) return "desktop:" + std::to_string(desktopWid);
  // The pid goes last because cwd may itself hold "#".
  return "tty:" + tty + ":" + cwd + "#" + std::to_string(shellPid);
}

std::int64_t SessionRow::ctxPct() const {
  if (ctxTokens <= 0) return 0;
  return ctxPercent(ctxTokens, ctxLimit);
}

std::string SessionRow::seqLabel() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(seq));
  return buf;
}

std::string SessionRow::projectName() const {
  // A desktop row's cwd is a pseudo-folder, not a path, so it is not cut at slashes.
  return isDesktop ? cwd : lastPathComponent(cwd);
}

BadgeMode SessionRow::badgeMode(const AppSettings& settings) const {
  if (auto icon = settings.customIcon(cwd)) return BadgeMode::forIcon(*icon);
  if (isDesktop) return BadgeMode::of(BadgeMode::Kind::desktop);
  if (terminalApp) return BadgeMode::of(BadgeMode::Kind::terminal);
  switch (editor) {
    case EditorApp::vscode: return BadgeMode::of(BadgeMode::Kind::vscode);
    case EditorApp::cursor: return BadgeMode::of(BadgeMode::Kind::cursor);
    case EditorApp::windsurf: return BadgeMode::of(BadgeMode::Kind::windsurf);
  }
  // Reached when `editor` matches none of the cases above.
  return BadgeMode::of(BadgeMode::Kind::vscode);
}

}  // namespace gp
