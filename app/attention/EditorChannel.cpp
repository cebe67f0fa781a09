/*
 * Talks to the editor's extension through small files in the data folder and opens paths in the
 * editor. A focus request is a file the extension is expected to act on, and the focus token, read
 * back after a delay, shows whether it did. Until the token names the wanted shell, the request is
 * repeated a limited number of times. A newer jump ends the checks of an older one.
 */
#include "app/attention/EditorChannel.h"

#include <nlohmann/json.hpp>

#include "app/core/FocusToken.h"
#include "app/core/PublishedSessions.h"
#include "app/core/discovery/FileValues.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/Workspace.h"

namespace gp {

std::shared_ptr<EditorChannel> EditorChannel::create(Parts parts) {
  return std::shared_ptr<EditorChannel>(new EditorChannel(std::move(parts)));
}

void EditorChannel::write(const char* name, const std::string& text) {
  // Failures are silent: the extension simply gets no request. A link
  // planted at the name is replaced, never written through.
  (void)files::makeDirs(p_.dataDir, 0700);
  (void)files::writeAtomic(files::joinPath(p_.dataDir, name), text, files::WriteOptions::inPrivateFolder(p_.dataDir));
}

// The counter makes each request's text differ, even for the same shell: "412:5" is followed by
// "412:6", so a repeat can be told from the request before.
void EditorChannel::requestTerminalFocus(std::int32_t shellPid) {
  ++focusSeq_;
  write(kFocusRequest, std::to_string(shellPid) + ":" + std::to_string(focusSeq_));
}

void EditorChannel::verifyTerminalFocus(std::int32_t shellPid, std::int64_t seq, int attempt) {
  p_.loop.after(attempt == 0 ? kFirstCheckDelay : kNextCheckDelay,
                weak_.bind([shellPid, seq, attempt](EditorChannel& channel) {
                  channel.check(shellPid, seq, attempt);
                }));
}

// One step of the verification. It ends silently on success or when the jump is outdated, and
// otherwise asks again and schedules the next step with the same seq.
void EditorChannel::check(std::int32_t shellPid, std::int64_t seq, int attempt) {
  if (!isCurrent(seq)) return;  // a newer jump or a return took over
  const std::string token = readFocusToken();
  const std::string field(focusTokenField(token));
  auto named = filevalues::parseInt64(field);
  if (named && *named == shellPid) return;
  // The last check makes no further request. If kChecks were 3, attempts 0 and 1 would ask again
  // and attempt 2 would give up.
  if (attempt + 1 < kChecks) {
    requestTerminalFocus(shellPid);
    verifyTerminalFocus(shellPid, seq, attempt + 1);
    return;
  }
  // From here on only the log line is prepared: the status of the session whose terminal has the
  // focus instead, or "n/a" when no row has that shell.
  const std::int64_t other = named.value_or(0);
  std::string status = "n/a";
  for (const SessionRow& row : p_.sessions.rows()) {
    if (row.shellPid == other) {
      status = std::string(statusWord(row.status));
      break;
    }
  }
  p_.log.log("GP jump:", "verify GAVE UP — token names sh" + field + ", wanted sh" +
                             std::to_string(shellPid) + " (" + status + ")");
}

std::string EditorChannel::readFocusToken() const { return gp::readFocusToken(p_.dataDir); }

// A folder that can't be listed is skipped, so a missing one counts as having no extension. The
// name is matched by prefix, which leaves whatever follows it in the folder name open.
bool EditorChannel::extensionInstalled(EditorApp editor) const {
  for (const std::string& folder : extensionFolders(editor, p_.home)) {
    auto names = files::listDir(folder);
    if (!names) continue;
    for (const std::string& name : *names) {
      if (name.starts_with(kExtensionPrefix)) return true;
    }
  }
  return false;
}

// Without the extension nobody would pick the request up, so no file is written.
void EditorChannel::requestTerminalOpen(const std::string& path) {
  if (!extensionInstalled(EditorApp::vscode)) return;
  nlohmann::json request{{"path", path}, {"ts", p_.wall.now()}};
  // A path may hold bytes that are not valid UTF-8, on which dump would throw by default; the
  // replace handler writes a replacement character for them instead.
  write(kOpenTerminalRequest, request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A failure is logged here and still returned, so the caller can react without logging it again.
Expected<void> EditorChannel::open(const std::string& path, const std::string& desktopId) {
  Expected<void> opened = p_.workspace.open(path, desktopId);
  if (!opened) p_.log.log("GP jump:", "open " + path + " with " + desktopId + " failed: " + opened.error().message);
  return opened;
}

}  // namespace gp
