// What the ring reads out of terminal names and descriptions.
#include <gtest/gtest.h>

#include "app/focusring/PaneIdentity.h"
#include "app/focusring/TerminalName.h"

namespace gp {
namespace {

TEST(TerminalNameTest, OneLeadingDecorationGoesAndBlanksAreTrimmed) {
  struct Case {
    const char* name;
    const char* normal;
  };
  const Case cases[] = {
      {"claude", "claude"},
      {"✳ claude", "claude"},
      {"✳️ claude", "claude"},       // the emoji with its variation selector goes whole
      {"👍🏽 node", "node"},          // and with its skin-tone modifier
      {"* * zsh", "* zsh"},          // at most one character goes
      {"  x", "x"},
      {"\t x \t", "x"},
      {"\u3000claude", "claude"},    // the ideographic space is a space
      {"终端", "终端"},              // ideographs stay
      {"（构建）", "（构建）"},      // full-width punctuation stays
      {"「build」", "「build」"},    // CJK punctuation stays
      {"2nd", "2nd"},
      {"é", "é"},
      {"x\n", "x\n"},                // line breaks are not trimmed
      {"\nx", "x"},                  // but a leading one is a decoration
      {"", ""},
      {"✳", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalizeTerminalName(c.name), c.normal);
  }
}

TEST(PaneIdentityTest, NumberAndNameComeFromTheDescription) {
  struct Case {
    const char* description;
    std::optional<PaneIdentity> identity;
  };
  using Id = PaneIdentity;
  const Case cases[] = {
      {"Terminal 2, node run command: npm start", Id{2, "node"}},
      {"zsh run command", Id{std::nullopt, "zsh"}},
      {"终端 2，claude 运行命令: x", Id{2, "claude"}},
      {"终端 ３，claude 运行命令", Id{std::nullopt, "claude"}},  // a full-width digit
      {"Terminal 12, a, b run command", Id{12, "a, b"}},         // the first comma splits
      {"Terminal 1， x, y run command", Id{1, "x, y"}},          // the wide comma comes first
      {"T1e2, x run command", Id{12, "x"}},
      {"Terminal, x run command", Id{std::nullopt, "x"}},
      {"Terminal 99999999999999999999, x run command", Id{std::nullopt, "x"}},
      {"Terminal 1, zsh 运行命令 and run command", Id{1, "zsh"}},  // the earlier marker
      {"Terminal 1, zsh run command 运行命令", Id{1, "zsh"}},
      {"Terminal 1,zsh run command", Id{std::nullopt, "Terminal 1,zsh"}},  // ", " needs its space
      {"Terminal 1, \t run command", std::nullopt},  // a blank name
      {" run command", std::nullopt},
      {"Terminal 1, zsh", std::nullopt},  // no marker
      {"Terminal 1, zsh Run Command", std::nullopt},
      {"", std::nullopt},
      // What current editors write: the hint is a sentence of its own.
      {"Terminal 1, claude Run the command: Toggle Screen Reader Accessibility Mode for an optimized screen "
       "reader experience Use Shift+Alt+F1 for terminal accessibility help",
       Id{1, "claude"}},
      {"Terminal 3, ✳ Fix the parser Run the command: Toggle Screen Reader Accessibility Mode", Id{3, "✳ Fix the parser"}},
      {"Terminal 2, bash Run the command: Toggle Screen Reader Accessibility Mode (Shift+Alt+F1)", Id{2, "bash"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(parsePaneIdentity(c.description), c.identity);
  }
}

// Where the editor words its hint in a way not known here (another release,
// another language), the names the editor extension lists say where the
// terminal's name ends.
TEST(PaneIdentityTest, TheListedNamesEndANameWhoseHintIsNotKnown) {
  const TerminalManifest listed = {{"claude", {501, 502}}, {"claude code", {503}}, {"node", {504}}, {"* x", {505}}};
  struct Case {
    const char* description;
    std::optional<PaneIdentity> identity;
  };
  using Id = PaneIdentity;
  const Case cases[] = {
      {"Terminal 1, claude Führen Sie den Befehl aus: Bildschirmsprachausgabe umschalten", Id{1, "claude"}},
      {"Terminal 4, claude code Use Alt+F1 for help", Id{4, "claude code"}},  // the longest name that fits
      {"Terminal 2, ✳ claude Exécuter la commande", Id{2, "✳ claude"}},       // decorated as shown
      {"Terminal 5, node. Press Alt+F1", Id{5, "node"}},
      {"終端機 6，claude：執行命令", Id{6, "claude"}},
      {"Terminal 7, claude", Id{7, "claude"}},
      {"claude", Id{std::nullopt, "claude"}},
      {"✳ * x hint", Id{std::nullopt, "✳ * x"}},
      {"Terminal 1, claudette Run", std::nullopt},  // a name is whole or nothing
      {"Terminal 1, nodejs", std::nullopt},
      {"Terminal 1, zsh Führen Sie den Befehl aus", std::nullopt},  // not listed
      {"Terminal 1, ", std::nullopt},
      // A known hint still decides, listed or not.
      {"Terminal 8, zsh Run the command: x", Id{8, "zsh"}},
      {"Terminal 9, claude code run command: x", Id{9, "claude code"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(parsePaneIdentity(c.description, listed), c.identity);
  }
}

}  // namespace
}  // namespace gp
