// The reader under the events log: whole lines only, each byte read once,
// whatever the step size and line bound, and a stop between steps that the
// next call recovers from.
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage/AppendedLineReader.h"
#include "platform/foundation/ReadOnlyFile.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using usagetest::appendText;
using usagetest::TempDir;
using usagetest::writeText;

constexpr std::size_t kPadding = 64;

std::vector<std::string> linesOf(const std::string& text, std::size_t maxLine) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    if (nl - start <= maxLine) out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

struct Rig {
  explicit Rig(AppendedLineReader::Limits limits) : reader(limits) {}

  // Reads what is new and returns the whole lines handed on, checking the
  // promised padding on the way.
  void read(const std::atomic<bool>* stop = nullptr) {
    auto file = files::ReadOnlyFile::open(path);
    ASSERT_TRUE(file.ok());
    reader.readNew(*file, static_cast<std::uint64_t>(file->info().size),
                   [&](const char* data, std::size_t len) {
                     ASSERT_GT(len, 0u);
                     ASSERT_EQ(data[len - 1], '\n');
                     volatile char last = data[len + kPadding - 1];
                     (void)last;
                     handed += std::string(data, len);
                     ++runs;
                     if (stopAfterFirstRun) stopFlag = true;
                   },
                   stop);
  }

  TempDir dir;
  std::string path = dir.file("log");
  AppendedLineReader reader;
  std::string handed;
  int runs = 0;
  bool stopAfterFirstRun = false;
  std::atomic<bool> stopFlag{false};
};

TEST(AppendedLineReader, EveryStepAndBoundGivesTheSameLinesOnce) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += std::string(static_cast<std::size_t>(1 + (i * 37) % 150), static_cast<char>('a' + i % 26));
    text += '\n';
    if (i % 9 == 0) text += '\n';  // empty lines pass through
  }
  text += "unfinished";
  struct Case {
    std::size_t step, maxLine, pieces;
  };
  const std::vector<Case> cases = {{1, 1000, 1},  {7, 1000, 3},  {64, 64, 1},  {64, 64, 7},
                                   {1000, 50, 1}, {1000, 50, 5}, {3, 100, 11}, {150, 150, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " bound " + std::to_string(c.maxLine) +
                 " pieces " + std::to_string(c.pieces));
    Rig rig({c.step, c.maxLine, kPadding});
    writeText(rig.path, "");
    std::size_t written = 0;
    for (std::size_t p = 1; p <= c.pieces; ++p) {
      const std::size_t end = text.size() * p / c.pieces;
      appendText(rig.path, text.substr(written, end - written));
      written = end;
      rig.read();
    }
    // Lines over the bound may be skipped while streaming; all others come once, in order.
    EXPECT_EQ(linesOf(rig.handed, c.maxLine), linesOf(text, c.maxLine));
    EXPECT_EQ(rig.reader.bytesRead(), text.size());
    EXPECT_EQ(rig.reader.consumed(), text.rfind('\n') + 1);
    EXPECT_EQ(rig.reader.readTo(), text.size());
  }
}

TEST(AppendedLineReader, StopBetweenStepsKeepsItsPlace) {
  Rig rig({100, 1000, kPadding});
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + std::string(40, '.') + "\n";
  writeText(rig.path, text);
  rig.stopAfterFirstRun = true;
  rig.read(&rig.stopFlag);
  EXPECT_EQ(rig.runs, 1);
  EXPECT_LT(rig.reader.bytesRead(), text.size());
  EXPECT_EQ(rig.reader.consumed(), rig.handed.size());

  rig.stopAfterFirstRun = false;
  rig.stopFlag = false;
  rig.read(&rig.stopFlag);
  EXPECT_EQ(rig.handed, text);
  EXPECT_EQ(rig.reader.bytesRead(), text.size());
}

}  // namespace
}  // namespace gp
