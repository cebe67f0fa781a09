// Any bytes as another process's environment (NUL-separated entries, as
// /proc/<pid>/environ gives them) and as its arguments: no crash, and a
// first TERM_PROGRAM that names another terminal program never yields an
// editor, whatever the other variables say.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/discovery/EditorEnvironment.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The first TERM_PROGRAM's value, when there is one.
std::optional<std::string> termProgram(const std::vector<std::string>& entries) {
  constexpr std::string_view name = "TERM_PROGRAM=";
  for (const std::string& e : entries) {
    if (e.compare(0, name.size(), name) == 0) return e.substr(name.size());
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> entries;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      entries.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) entries.push_back(std::move(current));

  const auto host = gp::editorFromEnvironment(entries);
  if (auto program = termProgram(entries); program && !program->empty()) {
    const std::string p = lower(*program);
    if (p != "vscode" && p != "cursor" && p != "windsurf") gp::fuzz::check(!host);
  }
  (void)gp::isCodeServerCommand(entries);
  return 0;
}
