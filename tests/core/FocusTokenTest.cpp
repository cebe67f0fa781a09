// The active-terminal token and the shell it names.
#include <gtest/gtest.h>

#include "app/core/FocusToken.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

// A missing file and one that is not UTF-8 both read as empty text, which focusedShellPid takes as
// no shell.
TEST(FocusTokenTest, ReadsTheTrimmedFile) {
  test::TempDir dir;
  EXPECT_EQ(readFocusToken(dir.path()), "");
  dir.write("active-terminal", "  1234:7:zsh\n");
  EXPECT_EQ(readFocusToken(dir.path()), "1234:7:zsh");
  dir.write("active-terminal", std::string("12\xff\xfe", 4));  // not UTF-8
  EXPECT_EQ(readFocusToken(dir.path()), "");
}

TEST(FocusTokenTest, TheFirstFieldNamesTheShell) {
  struct Case {
    const char* token;
    std::optional<std::int32_t> pid;
  };
  // Empty fields are passed over, so "::1234" gives 1234. The first field with text must then be a
  // whole positive number within 32 signed bits: "12a:1" does not fall through to 1, and the space
  // in " 12:1" is not trimmed here.
  const Case cases[] = {
      {"1234:7", 1234},      {":1234:7", 1234},   {"::1234", 1234},  {"1234", 1234},
      {"+42:1", 42},         {"0:3", std::nullopt}, {"-5:1", std::nullopt},
      {"abc:1", std::nullopt}, {"12a:1", std::nullopt}, {"", std::nullopt},
      {":", std::nullopt},   {"2147483647", 2147483647}, {"2147483648", std::nullopt},
      {" 12:1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(focusedShellPid(c.token), c.pid) << c.token;
}

}  // namespace
}  // namespace gp
