/*
 * Checks the parsing of process status lines, the packing of device numbers, the naming of
 * terminals and the splitting of NUL-separated data. All tests but the one on large start times
 * loop over a table of cases. Lines that must parse are built by statLine, while damaged ones are
 * written out whole.
 */
#include "platform/system/ProcStat.h"

#include <gtest/gtest.h>

#include "platform/system/ProcFiles.h"

namespace gp {
namespace {

// A status line with the given name and the fields after it (state onward);
// the tail after start time is what the kernel prints as well.
std::string statLine(const std::string& pid, const std::string& name, const std::string& fields) {
  return pid + " (" + name + ") " + fields + " 3133440 417 18446744073709551615 0 0 0\n";
}

// Twenty fields, from the state to the start time 40309.
constexpr const char* kFields =
    "S 8605 8610 3441 34816 8610 4194304 105 0 0 0 0 0 0 0 20 0 1 0 40309";

TEST(ProcStat, ParsesNamesThatHoldSpacesAndParentheses) {
  // The last name imitates the fields that follow a name: ending it at the first closing
  // parenthesis would give an empty name and parent 1, so the last one on the line has to count.
  struct Case {
    std::string name;
  } cases[] = {{"bash"}, {"my prog"}, {"a) b (c"}, {")"}, {"(("}, {""}, {") S 1 2 3 4 5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto st = parseProcStat(statLine("8608", c.name, kFields));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->pid, 8608);
    EXPECT_EQ(st->command, c.name);
    EXPECT_EQ(st->state, 'S');
    EXPECT_EQ(st->parentPid, 8605);
    EXPECT_EQ(st->processGroup, 8610);
    EXPECT_EQ(st->session, 3441);
    EXPECT_EQ(st->terminalDevice, 34816u);
    EXPECT_EQ(st->terminalForegroundGroup, 8610);
    EXPECT_EQ(st->flags, 4194304u);
    EXPECT_EQ(st->startTicks, 40309u);
  }
}

TEST(ProcStat, ReadsNoTerminalAndLargeStartTimes) {
  // The foreground group can be -1, so it is read as signed, while the start time here is the
  // largest unsigned 64-bit value.
  auto st = parseProcStat(statLine(
      "7", "kworker/0:1", "I 2 0 0 0 -1 69238880 0 0 0 0 0 0 0 0 20 0 1 0 18446744073709551615"));
  ASSERT_TRUE(st);
  EXPECT_EQ(st->terminalDevice, 0u);
  EXPECT_EQ(st->terminalForegroundGroup, -1);
  EXPECT_NE(st->flags & 0x00200000u, 0u) << "a kernel thread";
  EXPECT_EQ(st->startTicks, 18446744073709551615u);
}

TEST(ProcStat, RejectsDamagedLines) {
  // The last three lines have nineteen numbers or words after the state, so they are refused for
  // their one bad field and not for a short count.
  const std::string cases[] = {
      "",
      "8608 bash S 1 2 3 4 5",                                // no parentheses
      "8608 (bash",                                           // unclosed
      "(bash) " + std::string(kFields),                      // no pid
      "x (bash) " + std::string(kFields),                    // pid not a number
      "0 (bash) " + std::string(kFields),                    // pid 0
      "8608 (bash) S 1 2 3 4 5 6 7 8",                       // too few fields
      "8608 (bash) S one 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",  // ppid not a number
      "8608 (bash) SS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",   // state not one letter
      "8608 (bash) S 99999999999 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",  // pid overflows
  };
  for (const auto& line : cases) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(parseProcStat(line));
  }
}

TEST(ProcStat, DecodesTerminalDevices) {
  // Majors 136 to 143 are pseudo-terminals, 256 numbers apart: 137:5 gives (137 - 136) * 256 + 5 =
  // 261. Minors above 255 must survive the packing too.
  struct Case {
    unsigned major, minor;
    std::optional<unsigned> pts;
  } cases[] = {
      {136, 0, 0u}, {136, 3, 3u}, {136, 300, 300u}, {136, 70000, 70000u},
      {137, 5, 261u}, {143, 255, 2047u}, {4, 1, std::nullopt}, {135, 1, std::nullopt},
      {144, 1, std::nullopt}, {5, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + ":" + std::to_string(c.minor));
    std::uint32_t dev = encodeDevice(c.major, c.minor);
    EXPECT_EQ(deviceMajor(dev), c.major);
    EXPECT_EQ(deviceMinor(dev), c.minor);
    EXPECT_EQ(pseudoTerminalNumber(dev), c.pts);
  }
  EXPECT_EQ(encodeDevice(136, 0), 34816u);  // as a status line shows /dev/pts/0
  EXPECT_EQ(pseudoTerminalNumber(0), std::nullopt);
}

TEST(ProcStat, NamesTerminalsByTheirPathBelowDev) {
  // Slashes inside and at the end are dropped; /devices/tty1 shows that the prefix must match up
  // to its slash.
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/dev/pts/3", "pts3"}, {"/dev/tty1", "tty1"}, {"/dev/console", "console"},
      {"/dev/pts/12/", "pts12"}, {"/devices/tty1", ""}, {"pts/3", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminalNameFromPath(c.path), c.name) << c.path;
  }
}

TEST(ProcFiles, SplitsNulSeparatedRecords) {
  using V = std::vector<std::string>;
  // The explicit length keeps the bytes after the first NUL, where a plain literal would end. A
  // final NUL closes its record without adding an empty one.
  struct Case {
    std::string data;
    bool dropTail;
    V expected;
  } cases[] = {
      {std::string("a\0bc\0", 5), false, V{"a", "bc"}},
      {std::string("a\0\0b\0", 5), false, V{"a", "", "b"}},  // an empty argument stays
      {"one string with spaces", false, V{"one string with spaces"}},
      {std::string("a\0cut", 5), true, V{"a"}},
      {std::string("a\0cut", 5), false, V{"a", "cut"}},
      {"", false, V{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(procfs::splitNul(c.data, c.dropTail), c.expected);
  }
}

}  // namespace
}  // namespace gp
