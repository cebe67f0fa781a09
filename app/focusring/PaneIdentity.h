#pragma once
// What an editor terminal's text area says about itself in its description:
// the terminal's number and name, followed by a hint the editor words in its
// own way and language:
//   "Terminal 2, node run command: …"                  (earlier editors)
//   "终端 2，node 运行命令: …"
//   "Terminal 1, claude Run the command: Toggle Screen Reader Accessibility
//    Mode … Use Shift+Alt+F1 for terminal accessibility help"   (current ones)
// give the number and the name ("node", "claude"); "zsh run command" gives
// the name alone. Where the hint's wording is not one of these, the names
// the editor extension lists tell where the name ends.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/focusring/TerminalManifests.h"

namespace gp {

struct PaneIdentity {
  std::optional<std::int64_t> index;  // the terminal's number, when the description has one
  std::string name;                   // as the description writes it, trimmed, never empty

  bool operator==(const PaneIdentity&) const = default;
};

// The head of the description, before the earliest hint the editors are
// known to write (" run command", " 运行命令", " Run the command"), splits
// at its first "，" (else its first ", "): the digits before it, of any
// script, make the number (none when there are none, when one is not 0-9,
// or when it overflows 64 bits), the text after it is the name; none when
// that is blank.
// A description without a known hint is read whole: the name is then the
// longest of the listed names (`listed`, normalised as the manifests are)
// that the text after the comma starts with, followed by its end, a blank
// or a punctuation mark; none when no listed name fits.
std::optional<PaneIdentity> parsePaneIdentity(std::string_view description, const TerminalManifest& listed = {});

}  // namespace gp
