/*
 * Copies the packaged editor extension into the editors found under the home folder, and takes it
 * out again. install() settles one folder name from the payload's version and walks kEditors,
 * handing each editor whose folder exists to installInto(). That stages the files, puts the staged
 * folder in place and only then deletes earlier ones. removeAll() walks the same table without
 * asking whether the editor is there. Both know our folders by the kExtensionPrefix name alone, so
 * a folder named otherwise would be neither replaced nor uninstalled.
 */
#include "installer/EditorExtensions.h"

#include <algorithm>

#include "installer/SafeReplace.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace gp::installer {

namespace {

constexpr std::size_t kPackageCap = 1024 * 1024;
// Both must copy: a failure on either ends that editor's install before its present version is
// touched.
constexpr std::array<std::string_view, 2> kExtensionFiles = {"package.json", "extension.js"};

// The text becomes part of a folder name, so a slash or space is refused. "1.2.0-beta+3" passes;
// "1/2", an empty text and one of 65 characters do not.
bool plainVersion(const std::string& text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                  c == '+' || c == '-';
         });
}

std::string joinNames(const std::vector<std::string>& names, std::string_view separator) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty()) out += separator;
    out += name;
  }
  return out;
}

// Our entries in an extensions folder; a folder that cannot be listed has none.
std::vector<std::string> ownEntries(const std::string& extensions) {
  std::vector<std::string> own;
  auto names = files::listDir(extensions);
  if (!names) return own;
  for (const auto& name : *names) {
    // The prefix alone decides, so every version matches. The staging folder starts with
    // ".glimmerpod-staging-" and is not matched.
    if (name.starts_with(kExtensionPrefix)) own.push_back(name);
  }
  return own;
}

}  // namespace

// An unreadable file, bad JSON, a missing version and an unusable one all come back as nullopt,
// which folderName() turns into the fallback.
std::optional<std::string> EditorExtensions::extensionVersion(const std::string& folder) {
  auto text = files::readFile(files::joinPath(folder, "package.json"), kPackageCap);
  if (!text) return std::nullopt;
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto version = parsed->find("version");
  if (version == parsed->end() || !version->is_string()) return std::nullopt;
  std::string value = version->get<std::string>();
  if (!plainVersion(value)) return std::nullopt;
  return value;
}

// Version "1.4.0" gives "glimmerpod.focus-1.4.0"; without a usable version the result is
// "glimmerpod.focus-0.0.5".
std::string EditorExtensions::folderName(const std::string& folder) {
  return std::string(kExtensionPrefix) + extensionVersion(folder).value_or(std::string(kFallbackVersion));
}

std::optional<std::string> EditorExtensions::installInto(const std::string& extensions,
                                                         const std::string& payload,
                                                         const std::string& name) const {
  if (auto made = files::makeDirs(extensions); !made) return made.error().message;
  // Only the two files the editor needs, gathered first so the swap is whole.
  std::string staging = files::joinPath(extensions, ".glimmerpod-staging-" + name);
  (void)files::removeTree(staging);
  // Every failure after this point goes through here, so that a half-filled staging folder is not
  // left among the editor's extensions.
  auto fail = [&](const Error& error) {
    (void)files::removeTree(staging);
    return std::optional<std::string>(error.message);
  };
  if (auto made = files::makeDirs(staging); !made) return fail(made.error());
  for (auto file : kExtensionFiles) {
    auto copied = files::copyTree(files::joinPath(payload, file), files::joinPath(staging, file));
    if (!copied) return fail(copied.error());
  }
  std::string target = files::joinPath(extensions, name);
  // The target is made from a copy, so the staging folder has to be removed afterwards whether or
  // not this worked.
  auto placed = replaceWithCopy(staging, target);
  (void)files::removeTree(staging);
  if (!placed) return placed.error().message;
  // Earlier versions go only after the new one stands; a failed install keeps them. The name check
  // spares the folder just placed, and an old folder that will not go does not fail the install.
  for (const auto& old : ownEntries(extensions)) {
    if (old != name) (void)files::removeTree(files::joinPath(extensions, old));
  }
  return std::nullopt;
}

StepResult EditorExtensions::install(const std::optional<std::string>& payload) const {
  // The result starts as failed, so the early returns below need to set only the detail.
  StepResult result{InstallStep::extensions, false, {}, false};
  if (!payload) {
    result.detail = lang_.L("安装包损坏：找不到扩展文件", "Broken package: extension files are missing");
    return result;
  }
  std::string name = folderName(*payload);
  std::vector<std::string> installed;
  std::vector<std::string> failed;
  std::string firstError;
  for (const auto& editor : kEditors) {
    std::string folder = files::joinPath(home_, editor.folder);
    if (!files::exists(folder)) continue;
    auto error = installInto(files::joinPath(folder, "extensions"), *payload, name);
    if (!error) {
      installed.emplace_back(editor.name);
      continue;
    }
    failed.emplace_back(editor.name);
    // All failed editors are named in the detail, but only the first error's text is shown.
    if (firstError.empty()) firstError = *error;
  }
  std::string_view separator = lang_.isZH() ? "、" : ", ";
  // One failed editor fails the step, even though the editors that worked keep their new
  // extension.
  if (!failed.empty()) {
    std::string names = joinNames(failed, separator);
    result.detail = installed.empty()
                        ? lang_.L("装入 " + names + " 失败：", "Installing into " + names + " failed: ")
                        : lang_.L("已装入 " + joinNames(installed, separator) + "；装入 " + names + " 失败：",
                                  "Installed into " + joinNames(installed, separator) + "; installing into " +
                                      names + " failed: ");
    result.detail += firstError;
    return result;
  }
  result.ok = true;
  if (installed.empty()) {
    // Finding no editor counts as success, marked skipped so that it can be told from a real
    // install.
    result.skipped = true;
    result.detail = lang_.L("没检测到 VS Code / Cursor / Windsurf，已跳过",
                            "No VS Code / Cursor / Windsurf found — skipped");
    return result;
  }
  std::string names = joinNames(installed, separator);
  result.detail = lang_.L("已装入 " + names + "，重载窗口后生效", "Installed into " + names + " — reload the window");
  return result;
}

ExtensionRemoval EditorExtensions::removeAll() const {
  ExtensionRemoval removal;
  for (const auto& editor : kEditors) {
    std::string extensions = files::joinPath(files::joinPath(home_, editor.folder), "extensions");
    // An editor that is not there has no extensions folder to list, so this loop simply has
    // nothing to do.
    for (const auto& name : ownEntries(extensions)) {
      std::string path = files::joinPath(extensions, name);
      if (auto removed = files::removeTree(path); removed) {
        removal.removedAny = true;
      } else {
        removal.failures.push_back(removed.error().message);
      }
    }
  }
  return removal;
}

}  // namespace gp::installer
