// The probe's shell text: its exact form, and quoting that keeps any path one
// word for the shell.
#include <gtest/gtest.h>

#include "app/core/probe/UsageProbeCommand.h"
#include "platform/foundation/Process.h"

namespace gp {
namespace {

// The script writes to the temporary file, and mv puts it over the snapshot only when the pipeline
// succeeds, so readers never see a half-written snapshot. A pipeline's status is that of its last
// command, here python3. If that or the mv fails, rm clears the temporary file.
TEST(UsageProbeCommandTest, TheShellTextHasItsExactForm) {
  UsageProbeCommand c;
  c.dataDir = "/home/u/.claude/glimmerpod";
  c.claude = "/home/u/.local/bin/claude";
  c.script = "/home/u/.claude/hooks/glimmerpod-usage.py";
  c.snapshot = "/home/u/.claude/glimmerpod/usage.json";
  c.temporary = "/home/u/.claude/glimmerpod/usage.json.tmp.77.1";
  EXPECT_EQ(c.shellText(),
            "cd '/home/u/.claude/glimmerpod' && ( GLIMMERPOD_USAGE_PROBE=1 '/home/u/.local/bin/claude'"
            " -p '/usage' 2>/dev/null   | /usr/bin/python3 '/home/u/.claude/hooks/glimmerpod-usage.py'"
            " > '/home/u/.claude/glimmerpod/usage.json.tmp.77.1' 2>/dev/null"
            "   && mv -f '/home/u/.claude/glimmerpod/usage.json.tmp.77.1'"
            " '/home/u/.claude/glimmerpod/usage.json'"
            " || rm -f '/home/u/.claude/glimmerpod/usage.json.tmp.77.1' ) >/dev/null 2>&1");
  std::vector<std::string> argv = c.argv();
  ASSERT_EQ(argv.size(), 3u);
  EXPECT_EQ(argv[0], "/bin/sh");
  EXPECT_EQ(argv[1], "-c");
  EXPECT_EQ(argv[2], c.shellText());
}

// Between single quotes the shell takes every character as it is except the quote itself. Each
// quote in the path therefore closes the quoting, adds an escaped quote and opens it again:
// o'brien becomes 'o'\''brien'.
TEST(UsageProbeCommandTest, QuotingKeepsEveryPathOneWordForTheShell) {
  struct Case {
    std::string raw;
    std::string quoted;
  };
  const Case cases[] = {
      {"/plain/path", "'/plain/path'"},
      {"", "''"},
      {"/Users/o'brien/x", "'/Users/o'\\''brien/x'"},
      {"''", "''\\'''\\'''"},
      {"/a b/$HOME/`id`/;rm -rf x/\"q\"/\\n", "'/a b/$HOME/`id`/;rm -rf x/\"q\"/\\n'"},
      {"/line\nbreak", "'/line\nbreak'"},
  };
  for (const Case& c : cases) {
    // The bar exposes a split: printf repeats its format for each argument, so an unquoted "a b"
    // would print "a|b|" and not "a b|".
    EXPECT_EQ(UsageProbeCommand::quoted(c.raw), c.quoted);
    // The shell gives back exactly the original text as one argument.
    auto r = gp::run({"/bin/sh", "-c", "printf '%s|' " + UsageProbeCommand::quoted(c.raw)}, nullptr, 10);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->out, c.raw + "|") << c.quoted;
  }
}

}  // namespace
}  // namespace gp
