#pragma once
// JSON as people write it by hand in settings files: comments ("// …" to the
// end of the line, "/* … */") and a comma before a closing bracket or brace.
// strictFromRelaxed turns such text into strict JSON by blanking those
// characters (line feeds stay, so a parser's line and column still point into
// the original); strings are left exactly as they are. Text that is not JSON
// stays not JSON.
#include <string>
#include <string_view>

namespace gp::json {

struct StrictText {
  std::string text;
  bool relaxed = false;  // comments or trailing commas were blanked
};

StrictText strictFromRelaxed(std::string_view text);

}  // namespace gp::json
