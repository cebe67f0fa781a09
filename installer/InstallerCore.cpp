/*
 * Runs the whole install and uninstall, joining the helpers that each handle one kind of place.
 * install() goes through kAllSteps and returns one result per step; a failed step does not stop
 * the next. uninstall() removes the pieces one after another, collecting labels for what went,
 * failures for what stayed and warnings for the rest. The two are tied by a record of the folders
 * an install had to create, which lets the uninstall remove those again if they are empty.
 */
#include "installer/InstallerCore.h"

#include <sys/stat.h>

#include <array>

#include "installer/AppPlaces.h"
#include "installer/DesktopEntry.h"
#include "installer/EditorExtensions.h"
#include "installer/MadeFolders.h"
#include "installer/GnomeShortcuts.h"
#include "installer/ShellExtension.h"
#include "installer/SafeReplace.h"
#include "installer/SettingsWiring.h"
#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

constexpr std::string_view kStatusScript = "glimmerpod-status.sh";
constexpr std::string_view kUsageScript = "glimmerpod-usage.py";
// The status script is a thin wrapper that execs this compiled helper beside it,
// so every hook event costs one small process instead of an interpreter.
constexpr std::string_view kStatusHelper = "glimmerpod-hook";
// Both the install and the uninstall walk this list, so a script added here is copied and removed
// alike.
constexpr std::array<std::string_view, 3> kScripts = {kStatusScript, kStatusHelper, kUsageScript};

// lstat looks at a link itself, so a link whose target is gone still counts as present and gets
// removed.
bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool regularFile(const std::string& path) {
  auto info = files::stat(path);
  return info && info->kind == files::FileInfo::Kind::Regular;
}

}  // namespace

InstallerCore::InstallerCore(InstallPaths paths, Payload payload, const ILang& lang, AppQuitter& quitter,
                             GnomeShellProbe gnomeShell)
    : paths_(std::move(paths)),
      payload_(std::move(payload)),
      lang_(lang),
      quitter_(quitter),
      gnomeShell_(std::move(gnomeShell)) {}

// An install left in one of the old places counts too, not just the current program.
bool InstallerCore::isAlreadyInstalled() const {
  if (present(paths_.installedProgram())) return true;
  for (const std::string& old : paths_.oldInstalls())
    if (present(old)) return true;
  return false;
}

std::vector<StepResult> InstallerCore::install(const std::function<void(InstallStep)>& progress) {
  std::vector<StepResult> results;
  // Has to be taken before the steps run, since they create these folders and would hide which
  // ones were missing.
  const std::vector<std::string> missing = missingFolders(paths_);
  for (InstallStep step : kAllSteps) {
    if (progress) progress(step);
    switch (step) {
      case InstallStep::app: results.push_back(installApp()); break;
      case InstallStep::hooks: results.push_back(installHooks()); break;
      case InstallStep::extensions: results.push_back(installExtensions()); break;
    }
  }
  // Noted after the steps, because the record is kept in the app's folder, which the first step
  // makes.
  noteMadeFolders(paths_, missing);
  return results;
}

StepResult InstallerCore::installApp() {
  StepResult result{InstallStep::app, false, {}, false};
  auto program = payload_.program();
  // Checked before the running app is asked to quit, so a broken package does not close it.
  if (!program) {
    result.detail = lang_.L("安装包损坏：找不到内嵌的 Glimmerpod 程序", "Broken package: the bundled Glimmerpod program is missing");
    return result;
  }
  quitter_.quitRunningApp(paths_.appDir());
  auto copied = files::makeDirs(paths_.appDir());
  // Runs only if the folder was made, so the one check below covers both errors. Mode 0755 lets
  // everyone run the program and only its owner change it.
  if (copied) copied = replaceWithCopy(*program, paths_.installedProgram(), 0755);
  if (!copied) {
    result.detail = lang_.L("拷贝失败：", "Copy failed: ") + copied.error().message;
    return result;
  }
  // From here on the step has succeeded; later problems only add to the detail.
  result.ok = true;
  result.detail = lang_.L("已安装到 ", "Installed to ") + paths_.appDir();
  // The program runs without the rest; a piece that could not be put in
  // place is only told.
  std::vector<std::string> notes;
  auto note = [&](const Error& error) { notes.push_back(error.message); };
  if (auto linked = linkProgram(paths_); !linked) note(linked.error());
  if (auto theme = payload_.iconTheme())
    if (auto icons = installIcons(*theme, paths_); !icons) note(icons.error());
  if (auto entry = writeDesktopEntry(paths_); !entry)
    notes.push_back(lang_.L("启动器条目未写入：", "no launcher entry: ") + entry.error().message);
  // The old place goes once the new one stands.
  if (auto old = removeOldInstalls(paths_); !old) note(old.error());
  // Each note gets its own brackets, giving "Installed to <folder> (first) (second)".
  for (const std::string& text : notes) result.detail += lang_.L("（", " (") + text + lang_.L("）", ")");
  return result;
}

StepResult InstallerCore::installHooks() {
  StepResult result{InstallStep::hooks, false, {}, false};
  auto source = payload_.hooksDir();
  // Wiring Claude Code to a script that is not there would break every session.
  if (!source || !regularFile(files::joinPath(*source, kStatusScript))) {
    result.detail = lang_.L("安装包损坏：找不到 hook 脚本", "Broken package: hook scripts are missing");
    return result;
  }
  auto failed = [&](const Error& error) {
    result.detail = lang_.L("写入 ~/.claude/hooks 失败：", "Writing ~/.claude/hooks failed: ") + error.message;
    return result;
  };
  if (auto made = files::makeDirs(paths_.hooksDir()); !made) return failed(made.error());
  for (auto script : kScripts) {
    std::string from = files::joinPath(*source, script);
    // The status script was checked above; the other files are optional and passed over when the
    // package lacks them.
    if (!files::exists(from)) continue;
    auto copied = replaceWithCopy(from, files::joinPath(paths_.hooksDir(), script), 0755);
    if (!copied) return failed(copied.error());
  }
  // Wiring comes after the copies, so a failed copy returns before settings.json is changed.
  WireOutcome wired = SettingsWiring(lang_).wire(paths_.settings(), paths_.claudeDir());
  result.ok = wired.ok;
  result.detail = wired.note;
  return result;
}

StepResult InstallerCore::installExtensions() {
  StepResult result = EditorExtensions(paths_.home, lang_).install(payload_.extension);
  // The GNOME Shell extension rides along: a line more in the same step.
  // The Shell is asked once, and only when there is an extension to put in place.
  const std::optional<std::string> gnomeShell = payload_.shellExtension ? gnomeShell_() : std::nullopt;
  const ShellExtensionOutcome shell =
      ShellExtension(paths_.dataHome(), paths_.installedProgram(), lang_, !paths_.isSandboxed)
          .install(payload_.shellExtension, gnomeShell);
  // Once the Shell extension has something to report, the step no longer counts as skipped, even
  // if no editor was found.
  if (!shell.detail.empty()) {
    result.detail += result.detail.empty() ? shell.detail : "; " + shell.detail;
    result.skipped = false;
  }
  // The step succeeds only if the editors and the Shell extension both did.
  result.ok = result.ok && shell.ok;
  return result;
}

UninstallResult InstallerCore::uninstall() {
  UninstallResult result;
  // Read before the app's folder, which holds the ledger, goes.
  const std::vector<std::string> made = madeFolders(paths_);
  // The app is asked to quit before its files are deleted.
  quitter_.quitRunningApp(paths_.appDir());
  // True when the item was there and is gone now.
  auto removeItem = [&](const std::string& path) {
    // Something that is not there is no failure, so an uninstall can be repeated.
    if (!present(path)) return false;
    auto removed = files::removeTree(path);
    if (!removed) result.failures.push_back(removed.error().message);
    return removed.ok();
  };

  bool app = removeItem(paths_.appDir());
  // Handles removals that return true, false or an error: an error is recorded, and one true is
  // enough for the "App" label.
  auto counted = [&](Expected<bool> removed) {
    if (!removed) result.failures.push_back(removed.error().message);
    app |= removed.valueOr(false);
  };
  counted(removeProgramLink(paths_));
  counted(removeIcons(paths_));
  counted(removeDesktopEntry(paths_));
  counted(removeOldInstalls(paths_));
  if (app) result.labels.push_back("App");

  bool hookOrState = false;
  // The |= operator does not short-circuit, so each script is removed even after one has set the
  // flag; "||" would stop at the first.
  for (auto script : kScripts) hookOrState |= removeItem(files::joinPath(paths_.hooksDir(), script));
  hookOrState |= removeItem(paths_.stateDir());
  if (hookOrState) result.labels.push_back(lang_.L("hook 与状态文件", "hook & state files"));

  UnwireOutcome unwired = SettingsWiring(lang_).unwire(paths_.settings());
  // The kind decides the list, and with it the headless exit status: an unreadable settings file
  // only warns, while a failed write counts as a failure.
  switch (unwired.kind) {
    case UnwireOutcome::Kind::Removed:
      result.labels.push_back(lang_.L("settings.json 接线", "settings.json wiring"));
      if (!unwired.message.empty()) result.warnings.push_back(unwired.message);
      break;
    case UnwireOutcome::Kind::WriteFailed: result.failures.push_back(unwired.message); break;
    case UnwireOutcome::Kind::Unreadable: result.warnings.push_back(unwired.message); break;
    case UnwireOutcome::Kind::NothingFound: break;
  }

  const ShellExtension shellExtension(paths_.dataHome(), paths_.installedProgram(), lang_, !paths_.isSandboxed);
  // Appends its own failures to the result, so the return value is needed only for the label.
  if (shellExtension.remove(result.failures)) {
    result.labels.push_back(lang_.L("GNOME Shell 扩展", "GNOME Shell extension"));
  }
  // The desktop's own settings: never touched from a test's sandbox.
  if (!paths_.isSandboxed && GnomeShortcuts().remove(result.failures)) {
    result.labels.push_back(lang_.L("GNOME 键盘快捷键", "GNOME keyboard shortcuts"));
  }

  ExtensionRemoval extensions = EditorExtensions(paths_.home, lang_).removeAll();
  if (extensions.removedAny) result.labels.push_back(lang_.L("编辑器扩展", "editor extension"));
  // A label and failures can appear together, when some editors' folders went and others stayed.
  for (auto& failure : extensions.failures) result.failures.push_back(std::move(failure));
  // Last, once what they held is gone; a folder someone filled since stays.
  removeEmptyFolders(made);
  return result;
}

}  // namespace gp::installer
