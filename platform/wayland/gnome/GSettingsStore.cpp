#include "platform/wayland/gnome/GSettingsStore.h"

#include <cerrno>

#include "platform/foundation/Process.h"
#include "platform/foundation/Text.h"

namespace gp::wayland {

Expected<std::string> GSettingsCommand::run(std::vector<std::string> argv) {
  argv.insert(argv.begin(), "gsettings");
  auto result = gp::run(argv, environment_.empty() ? nullptr : &environment_, kSeconds);
  if (!result) return makeError("cannot run gsettings: " + result.error().message, result.error().code);
  if (result->timedOut) return makeError("gsettings did not answer in time", ETIMEDOUT);
  if (result->exitCode != 0) return makeError("gsettings failed: " + text::trim(result->err), EIO);
  return text::trim(result->out);
}

Expected<std::string> GSettingsCommand::get(const std::string& schema, const std::string& key) {
  return run({"get", schema, key});
}

Expected<void> GSettingsCommand::set(const std::string& schema, const std::string& key, const std::string& value) {
  auto done = run({"set", schema, key, value});
  if (!done) return done.error();
  return {};
}

Expected<void> GSettingsCommand::reset(const std::string& schema, const std::string& key) {
  auto done = run({"reset", schema, key});
  if (!done) return done.error();
  return {};
}

std::string gvariantString(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string gvariantStringList(const std::vector<std::string>& items) {
  if (items.empty()) return "@as []";
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += gvariantString(items[i]);
  }
  return out + "]";
}

Expected<std::vector<std::string>> parseGVariantStringList(const std::string& input) {
  std::string_view s = input;
  auto skipSpaces = [&s] {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
  };
  skipSpaces();
  if (s.starts_with("@as")) s.remove_prefix(3);
  skipSpaces();
  if (s.empty() || s.front() != '[') return makeError("not a list of strings: " + input, EINVAL);
  s.remove_prefix(1);
  std::vector<std::string> out;
  skipSpaces();
  if (!s.empty() && s.front() == ']') {
    s.remove_prefix(1);
    skipSpaces();
    if (!s.empty()) return makeError("text after the list: " + input, EINVAL);
    return out;
  }
  while (true) {
    skipSpaces();
    if (s.empty() || (s.front() != '\'' && s.front() != '"')) return makeError("not a list of strings: " + input, EINVAL);
    const char quote = s.front();
    s.remove_prefix(1);
    std::string item;
    bool closed = false;
    while (!s.empty()) {
      char c = s.front();
      s.remove_prefix(1);
      if (c == quote) {
        closed = true;
        break;
      }
      if (c == '\\') {
        // Only the escapes that keep the text as it is: anything else could
        // not be written back unchanged, and the list holds the user's paths.
        if (s.empty() || (s.front() != '\'' && s.front() != '"' && s.front() != '\\')) {
          return makeError("an escape this list cannot keep: " + input, EINVAL);
        }
        c = s.front();
        s.remove_prefix(1);
      }
      item += c;
    }
    if (!closed) return makeError("an unfinished string: " + input, EINVAL);
    out.push_back(std::move(item));
    skipSpaces();
    if (!s.empty() && s.front() == ',') {
      s.remove_prefix(1);
      continue;
    }
    if (!s.empty() && s.front() == ']') {
      s.remove_prefix(1);
      skipSpaces();
      if (!s.empty()) return makeError("text after the list: " + input, EINVAL);
      return out;
    }
    return makeError("not a list of strings: " + input, EINVAL);
  }
}

}  // namespace gp::wayland
