/*
 * Builds the preview's rows from fixed values, with only the task titles depending on the
 * language.
 */
#include "app/settingswindow/PreviewSessions.h"

#include "app/settings/Localization.h"

namespace gp::previewsessions {
namespace {

// Fields not set here keep SessionRow's defaults. The name doubles as title, folder and last part
// of the path, and the token count doubles as the context in use: 124000 of 200000 is 62%.
SessionRow sample(const std::string& name, const char* tty, SessionStatus status, std::string task, std::int64_t seq,
                  std::int64_t workSec, std::int64_t tokens, std::string model, std::string step) {
  SessionRow r;
  r.title = name;
  r.folder = name;
  r.cwd = "/home/you/Projects/" + name;
  r.shellPid = -1;
  r.tty = tty;
  r.status = status;
  r.taskTitle = std::move(task);
  r.seq = seq;
  r.workSec = workSec;
  r.tokens = tokens;
  r.tokensExact = true;
  r.ctxTokens = tokens;
  r.ctxLimit = 200000;
  r.model = std::move(model);
  r.step = std::move(step);
  r.editor = EditorApp::vscode;
  return r;
}

}  // namespace

std::vector<SessionRow> all(const AppSettings& s) {
  // Listed with seq 1, 2 and 3; LivePreviewCard shows this order as it is unless the list is
  // sorted by status.
  return {
      sample("Glimmerpod", "preview-working", SessionStatus::working,
             L(s, "给设置项加所见即所得预览", "Add live preview to settings"), 1, 720, 124000, "Opus 5",
             "Bash · git push"),
      sample("deal-alarm", "preview-needs", SessionStatus::needs,
             L(s, "抓取脚本改成增量模式", "Make the crawler incremental"), 2, 240, 36000, "Sonnet 5", ""),
      sample("landing", "preview-done", SessionStatus::done, L(s, "landing page 文案改版", "Rewrite the landing copy"), 3,
             180, 18000, "Haiku 4.5", ""),
  };
}

}  // namespace gp::previewsessions
