// The IPC wire format: frames that arrive in pieces or together, and streams
// that are broken; and a real socket's request and reply.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayIpcFrames.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

using sway::FrameReader;

TEST(SwayIpcFrames, FramesInPiecesAndTogether) {
  const std::string a = sway::encodeFrame(4, R"({"id":1})");
  const std::string b = sway::encodeFrame(sway::kEventBit | 5, "");
  ASSERT_EQ(a.size(), sway::kHeaderSize + 8);
  EXPECT_EQ(a.substr(0, 6), "i3-ipc");
  // A byte at a time: each frame comes out once its last byte is in.
  FrameReader reader;
  const std::string both = a + b;
  std::vector<std::pair<size_t, sway::Frame>> out;
  for (size_t i = 0; i < both.size(); ++i) {
    reader.feed(std::string_view(&both[i], 1));
    while (auto frame = reader.next()) out.emplace_back(i + 1, *frame);
  }
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].first, a.size());
  EXPECT_EQ(out[0].second.type, 4u);
  EXPECT_EQ(out[0].second.payload, R"({"id":1})");
  EXPECT_EQ(out[1].first, both.size());
  EXPECT_EQ(out[1].second.type, sway::kEventBit | 5);
  EXPECT_EQ(out[1].second.payload, "");
  // All at once, with the start of a third.
  FrameReader together;
  together.feed(both + a.substr(0, 9));
  EXPECT_TRUE(together.next());
  EXPECT_TRUE(together.next());
  EXPECT_FALSE(together.next());
  EXPECT_FALSE(together.broken());
}

TEST(SwayIpcFrames, BrokenStreams) {
  std::string oversized = sway::encodeFrame(4, "");
  const std::uint32_t huge = sway::kMaxPayload + 1;
  std::memcpy(oversized.data() + 6, &huge, 4);
  for (const std::string& bytes : {std::string("i3-ipx") + std::string(8, '\0'), oversized}) {
    FrameReader reader;
    reader.feed(bytes + sway::encodeFrame(1, "[]"));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.broken());
  }
}

// A peer on a real socket that answers each request with its type and
// payload echoed, after an event that must be skipped.
TEST(SwayIpc, RequestAndReplyOverASocket) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ipc.sock";
  int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  std::thread peer([server] {
    int c = ::accept(server, nullptr, nullptr);
    FrameReader reader;
    char buffer[4096];
    for (int answered = 0; answered < 2;) {
      ssize_t n = ::read(c, buffer, sizeof buffer);
      if (n <= 0) break;
      reader.feed(std::string_view(buffer, static_cast<size_t>(n)));
      while (auto frame = reader.next()) {
        std::string out = sway::encodeFrame(sway::kEventBit | 3, "{}") +
                          sway::encodeFrame(frame->type, R"([{"success":true,"echo":")" + frame->payload + "\"}]");
        (void)!::write(c, out.data(), out.size());
        ++answered;
      }
    }
    ::close(c);
  });
  auto ipc = sway::SwayIpc::connect(path);
  ASSERT_TRUE(ipc) << ipc.error().message;
  auto reply = (*ipc)->requestJson(sway::Message::GetTree, "x");
  ASSERT_TRUE(reply) << reply.error().message;
  EXPECT_EQ((*reply)[0]["echo"], "x");
  EXPECT_TRUE((*ipc)->command("focus"));
  peer.join();
  ::close(server);
  // The peer is gone: the next request fails, and says so.
  auto gone = (*ipc)->request(sway::Message::GetTree, "");
  EXPECT_FALSE(gone);
  EXPECT_FALSE(sway::SwayIpc::connect(dir.path() + "/none.sock"));
}

}  // namespace
}  // namespace gp
