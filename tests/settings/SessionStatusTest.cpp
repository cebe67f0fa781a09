// The status words: where files and settings meet the status, and the only
// place text becomes a status.
#include <gtest/gtest.h>

#include "app/settings/SessionStatus.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

TEST(SessionStatusWords, EveryStatusReadsBackFromItsWord) {
  using enum SessionStatus;
  const std::vector<std::pair<SessionStatus, const char*>> cases{
      {needs, "needs"}, {working, "working"}, {paused, "paused"}, {done, "done"},
      {idle, "idle"},   {seen, "seen"},       {checking, "checking"}};
  for (const auto& [status, word] : cases) {
    EXPECT_EQ(statusWord(status), word);
    EXPECT_EQ(statusNamed(word), status) << word;
    EXPECT_EQ(statusOrIdle(word), status) << word;
  }
}

TEST(SessionStatusWords, TextThatNamesNoStatusReadsAsIdleOnlyWhereAsked) {
  for (const char* text : {"", "Needs", "DONE", " working", "waiting", "busy", "whatever"}) {
    EXPECT_EQ(statusNamed(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(statusOrIdle(text), SessionStatus::idle) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace gp
