// The usage script, run by /usr/bin/python3 as the app's probe runs it, on
// sample usage reports.
#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/SystemClock.h"

namespace gp::installer {
namespace {

using nlohmann::json;

const std::string kPython = "/usr/bin/python3";
// The script is taken from the source tree, so these tests exercise the checked-out copy and need
// no install step first.
const std::string kScript = std::string(GP_SOURCE_DIR) + "/companions/hooks/glimmerpod-usage.py";

// A report as the command line prints it: colour codes, bars, box edges.
const std::string kFullReport =
    "\x1b[1m Current session\x1b[0m\n"
    " \xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x8c                              27% used\n"
    " Resets 5:59pm (Europe/Berlin)\n"
    "\n"
    "\xe2\x94\x82 Current week (all models)\n"
    "\xe2\x94\x82 \xe2\x96\x88                                 15% used\n"
    "\xe2\x94\x82 Resets Oct 23, 8:59am (Europe/Berlin)\n"
    "\n"
    " Current week (Opus only)\n"
    "                                    3% used\n"
    " Resets Oct 23, 8:59am (Europe/Berlin)\n";

// The helpers run the script as a real child process. runScript gives the raw exit code and
// output, for tests that expect failure or need another command line, while snapshot insists on
// success and returns the parsed JSON.
class UsageScriptTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a machine without Python gives
  // this one clear message, and the tests are not silently skipped.
  void SetUp() override {
    if (!files::exists(kPython)) {
      FAIL() << kPython << " is missing: the usage script cannot run. Install python3-minimal and tzdata "
             << "(scripts/setup does).";
    }
  }

  // An empty argv stands for the plain script call. If the process cannot be run, the failure is
  // recorded without stopping the test, and the caller gets a default ProcessResult.
  ProcessResult runScript(const std::string& report, std::vector<std::string> argv = {}) {
    if (argv.empty()) argv = {kPython, kScript};
    auto result = gp::run(argv, nullptr, 30.0, report);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    return result.ok() ? *result : ProcessResult{};
  }

  // Output that does not parse is recorded as a failure and returned as a null json value, so the
  // calling test still goes on.
  json snapshot(const std::string& report) {
    ProcessResult result = runScript(report);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    auto parsed = gp::json::parse(result.out);
    EXPECT_TRUE(parsed.ok()) << result.out;
    return parsed.ok() ? *parsed : json();
  }
};

TEST_F(UsageScriptTest, AFullReportBecomesACompleteSnapshot) {
  json s = snapshot(kFullReport);
  ASSERT_TRUE(s.is_object());
  // Count the keys before looking any up: operator[] on a non-const json object inserts a missing
  // key as null, which would change the size.
  EXPECT_EQ(s.size(), 7u);
  // The type is checked separately because json compares numbers by value, so 27.0 would also
  // equal 27.
  EXPECT_TRUE(s["session_pct"].is_number_integer());
  EXPECT_EQ(s["session_pct"], 27);
  EXPECT_EQ(s["week_pct"], 15);
  EXPECT_EQ(s["week_model_pct"], 3);
  EXPECT_EQ(s["week_model_label"], "Opus");
  double updated = s["updated_at"].get<double>();
  EXPECT_NEAR(updated, SystemClock().wallNow(), 300);

  // The expected hours are read back in the zone the report names, so the result does not depend
  // on the zone of the machine running the test.
  Calendar berlin("Europe/Berlin");
  double session = s["session_resets_at"].get<double>();
  // The line gives a time without a date, so it must land within the coming day. The minute of
  // slack allows for a run during 5:59pm itself.
  EXPECT_GT(session, updated - 60);
  EXPECT_LE(session, updated + 86400);
  auto sessionParts = berlin.parts(session);
  EXPECT_EQ(sessionParts.hour, 17);
  EXPECT_EQ(sessionParts.minute, 59);

  double week = s["week_resets_at"].get<double>();
  // The line names no year. The window reaches from a day back to 367 days ahead, enough for the
  // next October 23 even across a leap year.
  EXPECT_GT(week, updated - 86400);
  EXPECT_LE(week, updated + 367 * 86400.0);
  auto weekParts = berlin.parts(week);
  EXPECT_EQ(weekParts.month, 10);
  EXPECT_EQ(weekParts.day, 23);
  EXPECT_EQ(weekParts.hour, 8);
  EXPECT_EQ(weekParts.minute, 59);
}

TEST_F(UsageScriptTest, ReadsTheOtherFormsOfTheLines) {
  struct Case {
    const char* name;
    std::string report;
    int session;
    int week;
    bool hasModel;
  };
  // The snapshot holds the share used, so "70% left" becomes 30, and "99.6% remaining" leaves 0.4,
  // which rounds to 0. A half goes up: 12.5 becomes 13, where Python's own round() would give 12.
  const Case cases[] = {
      {"figures on the heading lines", "Current session: 12% used\nCurrent week (all models): 40% used\n", 12, 40,
       false},
      {"percent left", "Current session\n 70% left\nCurrent week\n 99.6% remaining\n", 30, 0, false},
      {"fractions round", "Current session\n12.5% used\nCurrent week (all models)\n0.4% used\n", 13, 0, false},
      {"model section without figure", "Current session\n1% used\nCurrent week (all models)\n2% used\n"
                                        "Current week (Sonnet)\nno usage yet\n",
       1, 2, false},
      {"Windows line ends", "Current session\r\n5% used\r\nCurrent week (all models)\r\n6% used\r\n", 5, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json s = snapshot(c.report);
    EXPECT_EQ(s["session_pct"], c.session);
    EXPECT_EQ(s["week_pct"], c.week);
    EXPECT_EQ(!s["week_model_pct"].is_null(), c.hasModel);
    EXPECT_TRUE(s["session_resets_at"].is_null()) << "no reset line, no time";
  }
}

TEST_F(UsageScriptTest, ReadsResetTimesInEveryForm) {
  // Each reset form is spliced in between head and tail; the week section is there because a
  // report without one is refused.
  const std::string head = "Current session\n1% used\nResets ";
  const std::string tail = "\nCurrent week (all models)\n2% used\n";
  json iso = snapshot(head + "2030-01-02T03:04:05Z" + tail);
  EXPECT_DOUBLE_EQ(iso["session_resets_at"].get<double>(), 1893553445.0);
  json offset = snapshot(head + "2030-01-02T05:04:05+02:00" + tail);
  // 05:04:05 at +02:00 is 03:04:05 UTC, the same instant as the case above.
  EXPECT_DOUBLE_EQ(offset["session_resets_at"].get<double>(), 1893553445.0);

  json relative = snapshot(head + "in 2h 13m" + tail);
  double delta = relative["session_resets_at"].get<double>() - relative["updated_at"].get<double>();
  // 2h 13m is 7980 seconds, measured from the script's own updated_at so that a slow start of
  // Python does not count.
  EXPECT_NEAR(delta, 2 * 3600 + 13 * 60, 5);

  json utc = snapshot(head + "11pm (UTC)" + tail);
  auto parts = Calendar("UTC").parts(utc["session_resets_at"].get<double>());
  EXPECT_EQ(parts.hour, 23);
  EXPECT_EQ(parts.minute, 0);

  json unreadable = snapshot(head + "whenever it likes" + tail);
  EXPECT_TRUE(unreadable["session_resets_at"].is_null());
  EXPECT_EQ(unreadable["session_pct"], 1) << "an unreadable time does not lose the figure";
}

TEST_F(UsageScriptTest, AnythingElsePrintsNothingAndFails) {
  // The binary sample passes its length, 10, because it begins with a NUL byte and would otherwise
  // become an empty string.
  const std::string cases[] = {
      "",
      "Error: not logged in\n",
      "Current session\n27% used\n",                       // no week
      "Current week (all models)\n15% used\n",             // no session
      "Current session\nResets 5pm\nCurrent week\nResets 6pm\n",  // no figures
      "<html><body>502 Bad Gateway</body></html>",
      std::string("\x00\xff\xfe binary", 10),
      "Current session\n250% used\nCurrent week\n3% used\n",  // not a share
  };
  for (const auto& report : cases) {
    ProcessResult result = runScript(report);
    EXPECT_EQ(result.exitCode, 1) << report;
    EXPECT_EQ(result.out, "") << report;
    EXPECT_NE(result.err, "") << "says why";
  }
}

TEST_F(UsageScriptTest, AFailedRunInTheProbesPipelineKeepsTheOldSnapshot) {
  testing::TempDir dir;
  testing::writeText(dir / "usage.json", "{\"session_pct\": 5}");
  // The shape of the app's probe command, with the report printed instead of fetched.
  auto pipeline = [&](const std::string& report) {
    // The script comes last in the pipe, so its exit code decides between mv and rm. The shell
    // creates usage.json.tmp even when the script fails, which is why the output never goes
    // straight to usage.json. The report sits inside single quotes and so must not contain one.
    std::string command = "cd '" + dir.path() + "' && printf '%s' '" + report + "' | " + kPython + " '" + kScript +
                          "' > usage.json.tmp 2>/dev/null && mv -f usage.json.tmp usage.json || rm -f usage.json.tmp";
    return runScript("", {"/bin/sh", "-c", command});
  };
  // Only the files are checked, since the shell also ends with 0 when the closing rm succeeds.
  pipeline("Error: rate limited");
  EXPECT_EQ(testing::readText(dir / "usage.json"), "{\"session_pct\": 5}");
  EXPECT_FALSE(testing::present(dir / "usage.json.tmp"));

  pipeline("Current session 7% used\nCurrent week 8% used\n");
  auto fresh = gp::json::parse(testing::readText(dir / "usage.json"));
  ASSERT_TRUE(fresh.ok());
  EXPECT_EQ((*fresh)["week_pct"], 8);
}

TEST_F(UsageScriptTest, NeedsOnlyAMinimalPython) {
  // Modules outside a minimal installation are made unimportable.
  const std::string launcher =
      "import sys\n"
      "for m in ('json', 'zoneinfo', 'email', 'http', 'urllib'): sys.modules[m] = None\n"
      "sys.argv = [sys.argv[1]]\n"
      "exec(compile(open(sys.argv[0]).read(), sys.argv[0], 'exec'))\n";
  // A None entry in sys.modules makes Python raise ImportError for that name. The launcher then
  // drops its own first argument, so the script finds its path in sys.argv[0] as in a direct run.
  ProcessResult result = runScript(kFullReport, {kPython, "-c", launcher, kScript});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The output is searched as text, so the space after the colon is part of what must match.
  EXPECT_NE(result.out.find("\"week_model_label\": \"Opus\""), std::string::npos) << result.out;
}

}  // namespace
}  // namespace gp::installer
