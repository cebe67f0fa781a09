#pragma once
// What an editor terminal's text area says about itself in its description:
// "Terminal 2, node run command: …" (or "终端 2，node 运行命令: …") gives the
// terminal's number 2 and its name "node"; "zsh run command" gives the name
// alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

struct PaneIdentity {
  std::optional<std::int64_t> index;  // the terminal's number, when the description has one
  std::string name;                   // trimmed, never empty

  bool operator==(const PaneIdentity&) const = default;
};

// None when the description has neither marker (" run command", " 运行命令")
// or the name before it is blank. The head before the earlier marker splits
// at the first "，" (else the first ", "): the digits before it, of any
// script, make the number (none when there are none, when one is not 0-9, or
// when it overflows 64 bits), the text after it is the name.
std::optional<PaneIdentity> parsePaneIdentity(std::string_view description);

}  // namespace gp
