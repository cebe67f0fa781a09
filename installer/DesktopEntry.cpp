/*
 * Builds the launcher entry's text from the program's path and writes or removes the file that
 * holds it. The path is escaped separately for its two keys, since Exec is parsed as a command
 * line and TryExec is not. A path that cannot be expressed yields no text, and that refusal
 * reaches the caller as an error before anything on disk is touched.
 */
#include "installer/DesktopEntry.h"

#include <cerrno>

#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {
// Characters that make an argument need quotes in an Exec line.
constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`";
}  // namespace

std::optional<std::string> execValue(std::string_view program) {
  if (program.empty()) return std::nullopt;
  // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
  for (unsigned char c : program)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  std::string argument;
  bool quote = program.find_first_of(kReserved) != std::string_view::npos;
  for (char c : program) {
    if (c == '%') {
      argument += "%%";  // a field code otherwise
      continue;
    }
    // Inside quotes these four need a backslash, which the second pass doubles: /opt/a$b becomes
    // "/opt/a\$b" and then "/opt/a\\$b", quotes included.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    argument += c;
  }
  if (quote) argument = "\"" + argument + "\"";
  // The key's value is itself a string, whose backslashes are escaped once more.
  std::string value;
  for (char c : argument) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::optional<std::string> desktopEntryText(std::string_view program) {
  auto exec = execValue(program);
  if (!exec) return std::nullopt;
  // TryExec is a plain string: only its backslashes are escaped.
  std::string tryExec;
  // Starts from the raw path, not from the Exec value: no quotes, and a percent sign stays single.
  for (char c : program) {
    if (c == '\\') tryExec += '\\';
    tryExec += c;
  }
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Glimmerpod\n"
         "Comment=Watches your Claude Code sessions and takes you to the one that needs you\n"
         "Exec=" + *exec + "\n"
         "TryExec=" + tryExec + "\n"
         "Icon=glimmerpod\n"
         "StartupWMClass=" + kWindowClass + "\n"
         "Terminal=false\n"
         "Categories=Development;Utility;\n";
}

Expected<void> writeDesktopEntry(const InstallPaths& paths) {
  auto text = desktopEntryText(paths.installedProgram());
  if (!text) return makeError("the app's path cannot go into a launcher entry", EINVAL);
  std::string entry = paths.desktopEntry();
  std::string folder = entry.substr(0, entry.rfind('/'));
  if (auto made = files::makeDirs(folder); !made) return made.error();
  return files::writeAtomic(entry, *text);
}

Expected<bool> removeDesktopEntry(const InstallPaths& paths) {
  std::string entry = paths.desktopEntry();
  // No entry to look at means nothing to remove, which is not an error.
  if (!files::lstat(entry)) return false;
  if (auto removed = files::remove(entry); !removed) return removed.error();
  return true;
}

}  // namespace gp::installer
