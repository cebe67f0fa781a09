/*
 * Copies the form of the extension that fits the installed GNOME Shell into the user's data
 * folder, names the served program in the copy's metadata, enables it and turns the Shell's answer
 * into one report line. install drives this: choose a form, copy, edit the metadata, enable, ask
 * for the state. Each step builds on the one before, and a failure up to the metadata edit returns
 * before anything is enabled. The two parsers work on text alone, while enable_ gates each run of
 * gnome-extensions. remove goes the other way and disables before it deletes.
 */
#include "installer/ShellExtension.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "installer/SafeReplace.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/SystemLog.h"

namespace gp::installer {

namespace {

// The listed range is 42 to 49, both ends included, and the form changes at 45. The messages in
// formNote spell these numbers out as text, so they have to change together with the constants.
constexpr int kOldestListed = 42;
constexpr int kFirstModules = 45;
constexpr int kNewestListed = 49;  // keep in step with cmake/ShellExtensionForms.cmake

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The version text as the report may show it: one short printable line.
std::string shown(std::string_view text) {
  // Without a line feed find gives npos, so min falls back to the 40-byte limit; with one at
  // offset 12, twelve bytes are kept.
  constexpr std::size_t kShown = 40;
  return SystemLog::printable(text.substr(0, std::min(text.find('\n'), kShown)));
}

}  // namespace

const char* folderOf(ShellExtensionForm form) {
  return form == ShellExtensionForm::Modules ? "modules" : "legacy";
}

std::optional<std::string> installedGnomeShell() {
  auto result = gp::run({"gnome-shell", "--version"}, nullptr, 10);
  // rfind from position 0 can match only at the very start, so this is a prefix test. A program
  // that cannot be run, fails or prints something else counts as no GNOME Shell.
  if (!result || result->exitCode != 0 || result->out.rfind("GNOME Shell", 0) != 0) return std::nullopt;
  return result->out.substr(0, result->out.find('\n'));
}

std::optional<ShellExtensionFormChoice> chooseShellExtensionForm(std::optional<std::string_view> shellVersion) {
  if (!shellVersion) return std::nullopt;
  ShellExtensionFormChoice choice;
  std::string_view text = shellVersion->substr(0, shellVersion->find('\n'));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  constexpr std::string_view kPrefix = "GNOME Shell ";
  // The prefix is optional: "GNOME Shell 48.7" and a bare "48.7" give the same choice.
  if (text.starts_with(kPrefix)) text.remove_prefix(kPrefix.size());
  // A major of at most four digits, then anything but a digit ("48.7", "45.beta").
  std::size_t digits = 0;
  while (digits < text.size() && isDigit(text[digits])) ++digits;
  // Returns the defaults: legacy form, no major, not listed. formNote recognises unreadable text
  // by the missing major. The limit of four digits also keeps the number well inside an int, so
  // from_chars below cannot overflow.
  if (digits == 0 || digits > 4) return choice;
  int major = 0;
  std::from_chars(text.data(), text.data() + digits, major);
  choice.major = major;
  choice.form = major >= kFirstModules ? ShellExtensionForm::Modules : ShellExtensionForm::Legacy;
  // "48.7" gives 48, modules, listed; "50.1" gives 50, modules, not listed; "41.2" gives 41,
  // legacy, not listed. Whatever is not listed earns a note in the report.
  choice.listed = major >= kOldestListed && major <= kNewestListed;
  return choice;
}

// The first line starting with "State:" decides and later ones are not looked at. Its value must
// match a known word whole and in capitals; other text is Unknown rather than a guess.
ShellExtensionState readShellExtensionState(std::string_view infoOutput) {
  constexpr std::string_view kState = "State:";
  for (std::size_t start = 0; start < infoOutput.size();) {
    std::size_t end = infoOutput.find('\n', start);
    if (end == std::string_view::npos) end = infoOutput.size();
    std::string_view line = infoOutput.substr(start, end - start);
    // Advances before the continue below, or a line without a state would be read forever. When
    // the last line has no line feed, start ends up one past the size and the loop stops.
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(kState)) continue;
    line.remove_prefix(kState.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (line == "ENABLED" || line == "ACTIVE") return ShellExtensionState::Enabled;
    // The passing states on the way to off count as off too, as does INITIALIZED.
    if (line == "DISABLED" || line == "INACTIVE" || line == "INITIALIZED" || line == "DISABLING" ||
        line == "DEACTIVATING") {
      return ShellExtensionState::NotEnabled;
    }
    if (line == "OUT OF DATE") return ShellExtensionState::OutOfDate;
    if (line == "ERROR") return ShellExtensionState::Failed;
    return ShellExtensionState::Unknown;
  }
  return ShellExtensionState::Unknown;
}

std::string ShellExtension::folder() const {
  return files::joinPath(files::joinPath(dataHome_, "gnome-shell/extensions"), kShellExtensionUuid);
}

// False covers three cases alike: running is switched off, the program could not be run, or it
// ended with a failing status.
bool ShellExtension::runGnomeExtensions(const char* verb) const {
  if (!enable_) return false;
  auto result = gp::run({"gnome-extensions", verb, kShellExtensionUuid}, nullptr, 10);
  return result && result->exitCode == 0;
}

// The exit status is left out of the decision: nullopt means the question could not be put, while
// a failed query still yields a state from its output.
std::optional<ShellExtensionState> ShellExtension::askState() const {
  if (!enable_) return std::nullopt;
  auto result = gp::run({"gnome-extensions", "info", kShellExtensionUuid}, nullptr, 10);
  if (!result) return std::nullopt;
  // An extension the Shell has not read is "doesn't exist", with a failing status: Unknown.
  return readShellExtensionState(result->out);
}

ShellExtensionOutcome ShellExtension::enableAndReport(const std::string& note) const {
  const std::string enableCommand = std::string("gnome-extensions enable ") + kShellExtensionUuid;
  const std::string infoCommand = std::string("gnome-extensions info ") + kShellExtensionUuid;
  // The state is asked for only after a successful enable. A failed enable takes the branch below,
  // which still reports ok, since the files are in place and the user can run the command by hand.
  const std::optional<ShellExtensionState> state = runGnomeExtensions("enable") ? askState() : std::nullopt;
  if (!state) {
    return {true, lang_.L("GNOME Shell 扩展已就位；在 GNOME 中请运行 " + enableCommand + " 并重新登录",
                          "GNOME Shell extension in place; on GNOME run " + enableCommand + " and log in again") +
                      note};
  }
  switch (*state) {
    case ShellExtensionState::Enabled:
      return {true, lang_.L("GNOME Shell 扩展已启用", "GNOME Shell extension enabled") + note};
    case ShellExtensionState::NotEnabled:
      return {true, lang_.L("GNOME Shell 扩展已就位，但 GNOME Shell 未启用它；请运行 " + enableCommand,
                            "GNOME Shell extension in place, but GNOME Shell has it switched off; run " +
                                enableCommand) +
                        note};
    // This state and Failed are the two that make the step fail, although the copied files stay
    // where they are.
    case ShellExtensionState::OutOfDate:
      return {false, lang_.L("GNOME Shell 认为该扩展已过时（" + infoCommand + "）",
                             "GNOME Shell calls the extension out of date for its version (" + infoCommand + ")") +
                         note};
    case ShellExtensionState::Failed:
      return {false, lang_.L("GNOME Shell 无法启动该扩展（" + infoCommand + "）",
                             "GNOME Shell could not start the extension (" + infoCommand + ")") +
                         note};
    // Leaves the switch for the return at the end, which promises a start at the next login.
    case ShellExtensionState::Unknown: break;
  }
  return {true, lang_.L("GNOME Shell 扩展已就位，将在下次登录时启动（Wayland 下 GNOME Shell 只在登录时读取新扩展）",
                        "GNOME Shell extension in place and set to start at the next login (under Wayland GNOME "
                        "Shell reads a new extension only then)") +
                    note};
}

// Says why the form is a guess; empty when the metadata lists the version.
std::string ShellExtension::formNote(const ShellExtensionFormChoice& choice, const std::string& shellVersion) const {
  if (choice.listed) return {};
  if (!choice.major) {
    return lang_.L("无法识别 GNOME Shell 版本“" + shown(shellVersion) + "”，已安装 GNOME 42–44 的形式",
                   "GNOME Shell's version \"" + shown(shellVersion) +
                       "\" is not one we can read: installed the form for GNOME 42–44");
  }
  const std::string major = std::to_string(*choice.major);
  if (*choice.major > kNewestListed) {
    return lang_.L("GNOME Shell " + major + " 比扩展列出的最新版本 49 更新：已安装 GNOME 45–49 的形式，Shell 可能将其标为过时",
                   "GNOME Shell " + major +
                       " is newer than 49, the newest the extension lists: installed the form for GNOME 45–49, "
                       "which the Shell may call out of date");
  }
  // Only majors below 42 get here: 42 to 49 returned as listed and newer ones were handled above.
  return lang_.L("GNOME Shell " + major + " 早于扩展所需的 42",
                 "GNOME Shell " + major + " is older than 42, which the extension needs");
}

ShellExtensionOutcome ShellExtension::install(const std::optional<std::string>& payload,
                                              const std::optional<std::string>& shellVersion) const {
  if (!payload) return {};
  const std::optional<ShellExtensionFormChoice> chosen =
      chooseShellExtensionForm(shellVersion ? std::optional<std::string_view>(*shellVersion) : std::nullopt);
  if (!chosen) return {};  // no GNOME Shell here
  const ShellExtensionFormChoice& choice = *chosen;
  const std::string source = files::joinPath(*payload, folderOf(choice.form));
  if (!files::exists(source)) {
    return {false, lang_.L("安装包中缺少 GNOME Shell 扩展（" + std::string(folderOf(choice.form)) + "）",
                           "The GNOME Shell extension's " + std::string(folderOf(choice.form)) +
                               " form is missing from the installer")};
  }
  const std::string target = folder();
  // Makes the parent folder only; the extension's own folder comes from the copy that follows.
  if (auto made = files::makeDirs(files::joinPath(dataHome_, "gnome-shell/extensions")); !made) {
    return {false, made.error().message};
  }
  // The copy has to come before nameTheProgram, which edits the metadata inside it; the other way
  // round, the payload's metadata would replace the edited one.
  if (auto placed = replaceWithCopy(source, target); !placed) return {false, placed.error().message};
  if (auto named = nameTheProgram(target); !named) return {false, named.error().message};
  // shellVersion can be dereferenced here because a form is chosen only when a version was given.
  std::string note = formNote(choice, *shellVersion);
  if (!note.empty()) note = "; " + note;
  return enableAndReport(note);
}

// The metadata as the payload has it, with the program the extension serves.
Expected<void> ShellExtension::nameTheProgram(const std::string& folder) const {
  const std::string path = files::joinPath(folder, "metadata.json");
  auto text = files::readFile(path, 1 << 20, files::Links::refuse);
  if (!text) return makeError("cannot read " + path + ": " + text.error().message, text.error().code);
  auto metadata = json::parseInOrder(*text);
  // Setting a member needs an object at the top, so an array, a plain value or broken JSON ends
  // here with EINVAL and the file unchanged.
  if (!metadata || !metadata->is_object()) {
    return makeError("the GNOME Shell extension's metadata is not a JSON object", EINVAL);
  }
  (*metadata)["programs"] = nlohmann::ordered_json::array({program_});
  files::WriteOptions options;
  options.replaceLink = true;
  return files::writeAtomic(path, json::writeInOrder(*metadata, {.escapeSlash = false, .trailingNewline = true}),
                            options);
}

// False means either nothing was there or the deletion failed; only the latter adds to failures.
// The result of the disable is ignored, so a Shell that cannot be reached does not keep the files
// from being deleted.
bool ShellExtension::remove(std::vector<std::string>& failures) const {
  const std::string target = folder();
  if (!files::exists(target)) return false;
  (void)runGnomeExtensions("disable");
  auto removed = files::removeTree(target);
  if (!removed) {
    failures.push_back(removed.error().message);
    return false;
  }
  return true;
}

}  // namespace gp::installer
