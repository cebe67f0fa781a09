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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(parsePaneIdentity(c.description), c.identity);
  }
}

}  // namespace
}  // namespace gp
