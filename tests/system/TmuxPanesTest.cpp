// Reading tmux's answers: lines of the wrong shape are skipped, and ids that
// do not look like tmux's own never reach a command.
#include <gtest/gtest.h>

#include "platform/system/TmuxPanes.h"

namespace gp {
namespace {

TEST(TmuxPanes, PaneLinesOfTheRightShapeOnly) {
  auto panes = tmux::parsePanes(
      "pane\t/dev/pts/1\t$0\t@0\t%0\n"
      "pane\t/dev/pts/2\t$0\t@1\t%5\textra\n"  // a field too many
      "pane\t/dev/pts/3\t0\t@1\t%6\n"          // no sigil
      "pane\t/dev/pts/4\t$0\t@1\t-t\n"         // option-like
      "pane\tpts/5\t$0\t@1\t%7\n"              // not a device path
      "pane\t/dev/pts/6 x\t$0\t@1\t%8\n"       // a blank in the device
      "client\t/dev/pts/7\t300\t$1\t100\n"     // a client, not a pane
      "\n"
      "pane\t/dev/pts/9\t$12\t@30\t%41\n");
  EXPECT_EQ(panes, (std::vector<TmuxPane>{{"/dev/pts/1", "$0", "@0", "%0"}, {"/dev/pts/9", "$12", "@30", "%41"}}));
}

TEST(TmuxPanes, ClientsAndTheOneToSwitch) {
  auto clients = tmux::parseClients(
      "client\t/dev/pts/7\t300\t$1\t100\n"
      "pane\t/dev/pts/1\t$0\t@0\t%0\n"  // a pane, not a client
      "client\t/dev/pts/8\t310\t$0\t200\n"
      "client\t/dev/pts/9\tabc\t$0\t300\n"  // no pid
      "client\t/dev/pts/10\t320\t$1\t150\n"
      "client\t/dev/pts/11\t330\t$2\tnot-a-time\n");
  ASSERT_EQ(clients.size(), 4u);
  EXPECT_EQ(clients[3].activity, 0);
  struct Case {
    std::string session;
    pid_t pid;
  } cases[] = {{"$1", 320}, {"$0", 310}, {"$2", 330}, {"$9", 310}};
  for (const Case& c : cases) {
    auto chosen = tmux::clientFor(clients, c.session);
    ASSERT_TRUE(chosen) << c.session;
    EXPECT_EQ(chosen->pid, c.pid) << c.session;
  }
  EXPECT_FALSE(tmux::clientFor({}, "$0"));
}

TEST(TmuxPanes, SocketFromTheVariable) {
  struct Case {
    std::string value;
    std::optional<std::string> socket;
  } cases[] = {
      {"/tmp/tmux-1000/default,4242,0", "/tmp/tmux-1000/default"},
      {"/run/x/s", "/run/x/s"},
      {"default,1,0", std::nullopt},
      {"-L,1,0", std::nullopt},
      {"", std::nullopt},
      {"/", std::nullopt},
      {"/tmp/a\nb,1,0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tmux::socketFromVariable(c.value), c.socket) << c.value;
}

TEST(TmuxPanes, SelectCommandRefusesIdsOfAnotherShape) {
  TmuxClient client{"/dev/pts/9", 300, "$1", 0};
  EXPECT_TRUE(tmux::selectCommand(std::nullopt, {"/dev/pts/5", "$1", "@2", "%3"}, client));
  EXPECT_FALSE(tmux::selectCommand(std::nullopt, {"/dev/pts/5", "$1", "@2", "--"}, client));
  EXPECT_FALSE(tmux::selectCommand(std::nullopt, {"/dev/pts/5", "$1", "2", "%3"}, client));
  client.tty = "-c";
  EXPECT_FALSE(tmux::selectCommand(std::nullopt, {"/dev/pts/5", "$1", "@2", "%3"}, client));
}

}  // namespace
}  // namespace gp
