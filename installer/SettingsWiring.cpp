/*
 * Adds the app's hooks to the Claude settings file and takes them out again while keeping the rest
 * of what it holds. load sorts the file into usable, usable without its comments, rebuildable or
 * refused; wireOnce and unwireOnce then change the parsed object through hookmerge and pass it to
 * writeOver. The write is tied to the file still holding the bytes that load saw. If it does not,
 * the attempt yields nothing, and wire or unwire starts again from a fresh read, up to kTries
 * times. Where a rewrite would lose content, a backup has to exist first.
 */
#include "installer/SettingsWiring.h"

#include <cerrno>
#include <string_view>

#include "installer/HookMerge.h"
#include "installer/SettingsBackup.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RelaxedJson.h"
#include "platform/foundation/SystemClock.h"

namespace gp::installer {

namespace {

// Far above any real settings file; a larger one is refused rather than loaded.
constexpr std::size_t kSettingsCap = 16 * 1024 * 1024;

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// An integer literal beyond 64 bits would come back rounded: refusing the file
// keeps the user's number exact.
bool hasInexactInteger(std::string_view text) {
  // Digits inside a string are text, not numbers, so the scan keeps track of whether it is in one.
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c < '0' || c > '9') continue;
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Digits of a fraction or an exponent are not a whole number of their own.
    char before = i > 0 ? text[i - 1] : ' ';
    // In "1e-5" the 5 follows a sign that itself follows an "e", so it is an exponent; in "[-5"
    // the same sign makes a negative number.
    bool signedExponent = (before == '-' || before == '+') && i > 1 && (text[i - 2] == 'e' || text[i - 2] == 'E');
    if (before == '.' || before == 'e' || before == 'E' || signedExponent) {
      i = end;
      continue;
    }
    bool negative = before == '-';
    bool integer = end == text.size() || (text[end] != '.' && text[end] != 'e' && text[end] != 'E');
    std::string_view digits = text.substr(i, end - i);
    // The limits are the lowest signed and the highest unsigned 64-bit value. With equal lengths,
    // comparing the digits as text orders them as numbers: 18446744073709551616 has 20 digits like
    // its limit and is larger in the last one, so it is refused, while -9223372036854775808
    // passes.
    std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    if (integer && (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))) {
      return true;
    }
    // The loop's ++i also passes over the character after the digits. The text has already parsed
    // as JSON, where no quote can directly follow a number, so the start of a string is not
    // missed.
    i = end;
  }
  return false;
}

// Where the parser stopped ("line 3, column 7") is what a person needs to mend
// the file; the parser's own wording would crowd out the rest of the message.
std::string parseReason(const std::string& message) {
  auto at = message.find("line ");
  if (at != std::string::npos) {
    auto end = message.find(':', at);
    return message.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  constexpr std::string_view kPrefix = "invalid JSON: ";
  return message.rfind(kPrefix, 0) == 0 ? message.substr(kPrefix.size()) : message;
}

}  // namespace

// Members keep their order, but the layout is set anew with two-space indents, so a first write
// may reformat a file laid out by hand.
std::string SettingsWiring::serialize(const nlohmann::ordered_json& settings) {
  json::WriteOptions options;
  options.pretty = true;
  options.indent = 2;
  options.escapeSlash = false;
  options.trailingNewline = true;
  return json::writeInOrder(settings, options);
}

SettingsWiring::Loaded SettingsWiring::load(const std::string& settingsPath) const {
  Loaded loaded;
  auto text = files::readFile(settingsPath, kSettingsCap);
  if (!text) {
    // No file is not a problem: wire will create it and unwire has nothing to do. Other read
    // errors leave rebuildable unset, so that wire does not replace content it could not read.
    if (text.error().code == ENOENT) return loaded;
    const std::string& why = text.error().message;
    loaded.problem = lang_.L("无法读取 ~/.claude/settings.json（" + why + "），未作任何改动：请检查它的权限后再试",
                             "Cannot read ~/.claude/settings.json (" + why +
                                 ") — left unchanged; check its permissions, then try again");
    return loaded;
  }
  loaded.exists = true;
  // The raw bytes serve twice later: as the content of a backup and as the reference for
  // stillAsRead.
  loaded.text = *text;
  // A blank file has nothing to lose, so it carries no problem: wire fills it without a backup,
  // and unwire leaves it alone because found is not set.
  if (blank(*text)) return loaded;
  auto parsed = json::parseInOrder(*text);
  // The text the members were read from: the file's, or its strict form.
  std::string readFrom;
  if (!parsed) {
    // Comments and trailing commas, as people write settings by hand: the
    // members are read; the comments cannot be kept.
    json::StrictText strict = json::strictFromRelaxed(*text);
    if (strict.relaxed) {
      auto relaxed = json::parseInOrder(strict.text);
      // If the strict form does not give an object either, parsed keeps the error from the first
      // attempt and the file counts as rebuildable.
      if (relaxed && relaxed->is_object()) {
        parsed = std::move(relaxed);
        loaded.relaxed = true;
        readFrom = std::move(strict.text);
      }
    }
  }
  // Not JSON, or not an object at the top: nothing in it can be kept, so the
  // wiring keeps the bytes in a backup and starts over.
  loaded.rebuildable = !parsed || !parsed->is_object();
  // Checks the text that was really parsed. For a file with comments that is the strict form, so a
  // long number inside a comment does not get the file refused.
  if (parsed && parsed->is_object() && hasInexactInteger(loaded.relaxed ? readFrom : *text)) {
    parsed = makeError("a whole number is too long to keep exactly");
    // The file is valid and its content matters, so it must be refused and not rebuilt from
    // nothing.
    loaded.rebuildable = false;
  }
  // The problem is recorded for a rebuildable file too: wire goes on past it with a backup,
  // whereas unwire stops at it.
  if (!parsed) {
    const std::string why = parseReason(parsed.error().message);
    loaded.problem = lang_.L("~/.claude/settings.json 不是有效的 JSON（" + why + "），未作任何改动：请修正或移走它后再试",
                             "~/.claude/settings.json is not valid JSON (" + why +
                                 ") — left unchanged; fix or move it, then try again");
    return loaded;
  }
  if (!parsed->is_object()) {
    loaded.problem = lang_.L("~/.claude/settings.json 的顶层不是 JSON 对象，未作任何改动：请修正或移走它后再试",
                             "~/.claude/settings.json does not hold a JSON object — left unchanged; fix or "
                             "move it, then try again");
    return loaded;
  }
  loaded.settings = std::move(*parsed);
  loaded.found = true;
  return loaded;
}

bool SettingsWiring::stillAsRead(const std::string& settingsPath, const Loaded& loaded) {
  auto now = files::readFile(settingsPath, kSettingsCap);
  // A file that was absent must still be absent. One that has since vanished or become unreadable
  // counts as changed.
  if (!now) return !loaded.exists && now.error().code == ENOENT;
  return loaded.exists && *now == loaded.text;
}

Expected<void> SettingsWiring::writeOver(const std::string& settingsPath, const Loaded& loaded) const {
  // An optional callback that runs in the gap between load and the write, where another program
  // could change the file.
  if (betweenReadAndWrite_) betweenReadAndWrite_();
  files::WriteOptions options;
  // The check is handed to the write so that it runs as late as possible. Both callers take
  // ECANCELED from this write as a sign to read the file again.
  options.stillAsRead = [&] { return stillAsRead(settingsPath, loaded); };
  return files::writeAtomic(settingsPath, serialize(loaded.settings), options);
}

double SettingsWiring::now() const {
  if (clock_) return clock_->now();
  return SystemClock().wallNow();
}

std::string SettingsWiring::keptChanging() const {
  return lang_.L("~/.claude/settings.json 在安装期间不断被另一个程序修改，未作任何改动：请稍后再试",
                 "~/.claude/settings.json kept changing while another program wrote it — left unchanged; "
                 "try again in a moment");
}

WireOutcome SettingsWiring::wire(const std::string& settingsPath, const std::string& claudeDir) const {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (auto outcome = wireOnce(settingsPath, claudeDir)) return *outcome;
  }
  return {false, keptChanging()};
}

// One attempt. It returns nothing only when the write was cancelled; every other ending is final
// and is reported as it is.
std::optional<WireOutcome> SettingsWiring::wireOnce(const std::string& settingsPath,
                                                    const std::string& claudeDir) const {
  Loaded loaded = load(settingsPath);
  std::optional<std::string> backup;
  // This covers a file that could not be read and one with a number too long to keep.
  if (loaded.problem && !loaded.rebuildable) return WireOutcome{false, *loaded.problem};
  // Both cases lose something in the rewrite: a rebuild drops the whole old content, a relaxed
  // file its comments.
  if (loaded.problem || loaded.relaxed) {
    // The user's only copy: it is replaced only once a checked backup exists.
    auto made = backUpSettings(settingsPath, loaded.text, now());
    if (!made) {
      const std::string& why = made.error().message;
      if (loaded.relaxed) {
        return WireOutcome{false, lang_.L("~/.claude/settings.json 中的注释无法保留，且无法备份（" + why +
                                              "），未作任何改动：请移走注释后再试",
                                          "~/.claude/settings.json has comments that cannot be kept and could not be "
                                          "backed up (" + why + ") — left unchanged; remove them, then try again")};
      }
      return WireOutcome{false, lang_.L("~/.claude/settings.json 无法解析，且无法备份（" + why + "），未作任何改动：请修正或移走它后再试",
                                        "~/.claude/settings.json is unreadable and could not be backed up (" + why +
                                            ") — left unchanged; fix or move it, then try again")};
    }
    backup = *made;
    // Only a rebuild starts from an empty object; a relaxed file goes on with the members already
    // read.
    if (loaded.problem) loaded.settings = nlohmann::ordered_json::object();
  }
  if (auto problem = hookmerge::wire(loaded.settings)) {
    // Nothing has been written yet, so the settings file is intact and the copy is not needed.
    if (backup) (void)files::remove(*backup);
    // An empty event means that "hooks" itself has the wrong type and should be an object. With an
    // event such as "Stop", the message names "hooks" → "Stop" and asks for a list.
    std::string where = problem->event.empty() ? "\"hooks\"" : "\"hooks\" → \"" + problem->event + "\"";
    std::string expected = problem->event.empty() ? "对象" : "列表";
    std::string expectedEn = problem->event.empty() ? "an object" : "a list";
    return WireOutcome{false, lang_.L("~/.claude/settings.json 中的 " + where + " 不是" + expected +
                                          "，未作任何改动：请修正后再试",
                                      "In ~/.claude/settings.json, " + where + " is not " + expectedEn +
                                          " — left unchanged; fix it, then try again")};
  }
  // The folder may not exist yet on a first install, and the write needs it. If it cannot be made,
  // the write is skipped and its error is reported below.
  auto written = files::makeDirs(claudeDir);
  if (written) written = writeOver(settingsPath, loaded);
  if (!written) {
    // The old file is still there whole, so its copy would only be clutter.
    if (backup) (void)files::remove(*backup);
    // The backup has to be gone before the next attempt: within the same second that attempt would
    // use the same name, and backUpSettings does not replace an existing file.
    if (written.error().code == ECANCELED) return std::nullopt;
    return WireOutcome{false, lang_.L("写入 settings.json 失败：", "Writing settings.json failed: ") +
                                  written.error().message};
  }
  // At this point relaxed means the members were kept and only comments were lost. A backup
  // without it, handled next, means the settings were rebuilt.
  if (backup && loaded.relaxed) {
    const std::string name(files::baseName(*backup));
    return WireOutcome{true, lang_.L("已接线 ~/.claude/settings.json；其中的注释无法保留，原文件已备份为 " + name,
                                     "Wired into ~/.claude/settings.json — its comments are not kept; the file as "
                                     "it was is backed up as " + name)};
  }
  if (backup) {
    const std::string name(files::baseName(*backup));
    return WireOutcome{true, lang_.L("原 settings.json 无法解析，已备份为 " + name + " 后重建",
                                     "settings.json was unreadable — backed up as " + name + ", rebuilt")};
  }
  return WireOutcome{true, lang_.L("已接线 ~/.claude/settings.json", "Wired into ~/.claude/settings.json")};
}

UnwireOutcome SettingsWiring::unwire(const std::string& settingsPath) const {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (auto outcome = unwireOnce(settingsPath)) return *outcome;
  }
  return {UnwireOutcome::Kind::WriteFailed, keptChanging()};
}

std::optional<UnwireOutcome> SettingsWiring::unwireOnce(const std::string& settingsPath) const {
  Loaded loaded = load(settingsPath);
  // Unlike wire, this does not rebuild: removing hooks is no reason to replace a file that cannot
  // be parsed.
  if (loaded.problem) return UnwireOutcome{UnwireOutcome::Kind::Unreadable, *loaded.problem};
  // With no file, a blank one, or a false result from hookmerge::unwire, nothing is written. This
  // comes before the backup, so a file with comments is neither copied nor rewritten when there is
  // nothing to take out.
  if (!loaded.found || !hookmerge::unwire(loaded.settings)) return UnwireOutcome{};
  std::optional<std::string> backup;
  if (loaded.relaxed) {
    auto made = backUpSettings(settingsPath, loaded.text, now());
    if (!made) {
      return UnwireOutcome{UnwireOutcome::Kind::WriteFailed,
                           lang_.L("~/.claude/settings.json 中的注释无法保留，且无法备份（" + made.error().message +
                                       "），未作任何改动",
                                   "~/.claude/settings.json has comments that cannot be kept and could not be "
                                   "backed up (" + made.error().message + ") — left unchanged")};
    }
    backup = *made;
  }
  auto written = writeOver(settingsPath, loaded);
  if (!written) {
    // The write failed, so the original still stands; removing the copy also frees its name for
    // another attempt.
    if (backup) (void)files::remove(*backup);
    if (written.error().code == ECANCELED) return std::nullopt;
    return UnwireOutcome{UnwireOutcome::Kind::WriteFailed,
                         lang_.L("写入 settings.json 失败：", "Writing settings.json failed: ") +
                             written.error().message};
  }
  // Without a backup nothing was lost, so the message stays empty. Otherwise the user is told
  // where the comments can still be found.
  if (!backup) return UnwireOutcome{UnwireOutcome::Kind::Removed, {}};
  const std::string name(files::baseName(*backup));
  return UnwireOutcome{UnwireOutcome::Kind::Removed,
                       lang_.L("~/.claude/settings.json 中的注释无法保留，原文件已备份为 " + name,
                               "~/.claude/settings.json: its comments are not kept; the file as it was is backed up as " +
                                   name)};
}

}  // namespace gp::installer
