/*
 * Builds the probe's shell command as text, quoting each path before joining it in.
 */
#include "app/core/probe/UsageProbeCommand.h"

namespace gp {

std::string UsageProbeCommand::quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  for (char c : s) {
    if (c == '\'') {
      // The word it's comes out as 'it'\''s', which the shell joins back into one word.
      out += "'\\''";  // close, an escaped quote, reopen
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string UsageProbeCommand::shellText() const {
  const std::string t = quoted(temporary);
  std::string text;
  text += "cd " + quoted(dataDir);
  text += " && ( GLIMMERPOD_USAGE_PROBE=1 " + quoted(claude);
  text += " -p '/usage' 2>/dev/null   | /usr/bin/python3 " + quoted(script);
  text += " > " + t + " 2>/dev/null";
  // The rename depends on the script's exit status, the last in the pipe: a failing script leaves
  // the old snapshot in place.
  text += "   && mv -f " + t + " " + quoted(snapshot);
  text += " || rm -f " + t;
  text += " ) >/dev/null 2>&1";
  return text;
}

std::vector<std::string> UsageProbeCommand::argv() const {
  return {"/bin/sh", "-c", shellText()};
}

}  // namespace gp
