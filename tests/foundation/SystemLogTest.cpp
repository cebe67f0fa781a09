#include <gtest/gtest.h>

#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/SyslogSystemLog.h"

namespace gp {
namespace {

TEST(SystemLogTest, LinesCarryTheirArea) {
  RecordingSystemLog log;
  SystemLog& sink = log;  // callers see only the interface
  sink.log("GP jump:", "pool EMPTY");
  sink.log("GP recent:", "open /tmp/x in the editor");
  sink.log("", "GP refresh() fired");
  sink.log("GP-DBG", "");
  sink.log("GP jump: verify GAVE UP");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"GP jump: pool EMPTY",
                                                   "GP recent: open /tmp/x in the editor",
                                                   "GP refresh() fired", "GP-DBG",
                                                   "GP jump: verify GAVE UP"}));
  EXPECT_EQ(log.linesIn("GP jump:"),
            (std::vector<std::string>{"GP jump: pool EMPTY", "GP jump: verify GAVE UP"}));
  EXPECT_TRUE(log.contains("editor"));
  EXPECT_FALSE(log.contains("absent"));
  log.clear();
  EXPECT_TRUE(log.lines().empty());
}

TEST(SystemLogTest, SystemLogWritesWholeLinesToStandardError) {
  SyslogSystemLog log;
  testing::internal::CaptureStderr();
  // Outside text with format directives must come out as it stands.
  log.log("GP jump:", "title %s%n%d 100%");
  log.log("GP space:", "second");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "GP jump: title %s%n%d 100%\nGP space: second\n");

  SyslogSystemLog quiet(false);
  testing::internal::CaptureStderr();
  quiet.log("GP jump:", "only to syslog");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace gp
