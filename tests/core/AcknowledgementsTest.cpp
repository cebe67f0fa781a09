// "seen" over acknowledged sessions, and the order every later step sees.
#include <gtest/gtest.h>

#include "app/core/Acknowledgements.h"
#include "app/core/model/StatusOverlay.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

SessionRow row(std::string cwd, std::int64_t seq, std::string_view status, std::int32_t shell = 100) {
  SessionRow r;
  r.cwd = std::move(cwd);
  r.seq = seq;
  r.status = test::status(status);
  r.tty = "pts" + std::to_string(seq);
  r.shellPid = shell;
  r.title = "t" + std::to_string(seq);
  return r;
}

std::vector<std::string> statuses(const std::vector<SessionRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.emplace_back(statusWord(r.status));
  return out;
}

TEST(AcknowledgementsTest, SeenLastsWhileTheStatusHolds) {
  Acknowledgements acked;
  SessionRow done = row("/p", 1, "done");
  done.tokensExact = true;
  done.bgShellsSince = 5;
  done.agents.push_back(AgentInfo{});
  done.tokens = 900;
  acked.acknowledge(done.id(), SessionStatus::done);

  auto out = acked.apply({done});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].status, SessionStatus::seen);
  // The overlay clears what only the real status explains, and keeps the rest.
  EXPECT_TRUE(out[0].agents.empty());
  EXPECT_FALSE(out[0].tokensExact);
  EXPECT_EQ(out[0].bgShellsSince, 0);
  EXPECT_EQ(out[0].tokens, 900);
  EXPECT_EQ(out[0].id(), done.id());

  EXPECT_EQ(statuses(acked.apply({done})), std::vector<std::string>{"seen"});
  // It moves on: the entry goes, and its next "done" shows as "done".
  EXPECT_EQ(statuses(acked.apply({row("/p", 1, "working")})), std::vector<std::string>{"working"});
  EXPECT_TRUE(acked.entries().empty());
  EXPECT_EQ(statuses(acked.apply({done})), std::vector<std::string>{"done"});

  // A session that disappears is forgotten.
  acked.acknowledge(done.id(), SessionStatus::done);
  acked.apply({row("/q", 2, "idle")});
  EXPECT_TRUE(acked.entries().empty());
}

TEST(AcknowledgementsTest, RowsComeBackByCwdThenSeqStably) {
  Acknowledgements acked;
  SessionRow b1 = row("/b", 1, "idle", 1);
  SessionRow a3 = row("/a", 3, "idle", 2);
  SessionRow a1 = row("/a", 1, "needs", 3);
  SessionRow a1twin = row("/a", 1, "working", 4);
  auto out = acked.apply({b1, a3, a1, a1twin});
  std::vector<std::int32_t> shells;
  for (const auto& r : out) shells.push_back(r.shellPid);
  EXPECT_EQ(shells, (std::vector<std::int32_t>{3, 4, 2, 1}));
}

}  // namespace
}  // namespace gp
