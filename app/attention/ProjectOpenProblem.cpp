/*
 * Words a failed editor start in both interface languages and lets L choose by the settings.
 */
#include "app/attention/ProjectOpenProblem.h"

#include <cerrno>

#include "app/settings/Localization.h"

namespace gp {

std::string projectOpenProblem(const AppSettings& settings, EditorApp editor, const Error& error) {
  const std::string name(editorName(editor));
  const std::string command(rawValue(editor));
  // ENOENT means the command was not found, so the text names it; other errors show their own
  // message instead.
  if (error.code == ENOENT) {
    return L(settings, "无法打开：未安装 " + name + "（找不到 " + command + " 命令）",
             "Can't open: " + name + " is not installed (no \"" + command + "\" command)");
  }
  return L(settings, "无法用 " + name + " 打开：" + error.message,
           "Can't open in " + name + ": " + error.message);
}

}  // namespace gp
