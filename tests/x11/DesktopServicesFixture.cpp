/*
 * Sets up and tears down the desktop the service tests run on, and gives them helpers that speak
 * to the window manager through root and window properties. The probe observes from its own X
 * connection, while the services under test run on the fixture's loop, so waiting means pumping
 * that loop.
 */
#include "tests/x11/DesktopServicesFixture.h"

namespace gp::x11test {

void DesktopServicesTest::SetUp() {
  startDesktop({}, true);
  // A fatal assertion inside a helper returns only from that helper, so the failure is checked
  // before the display and probe are used.
  if (HasFatalFailure()) return;
  clients = std::make_unique<TerminalClients>(display->name, *probe, [this] { loop.runFor(0.01); });
  connectServices();
}

void DesktopServicesTest::connectServices(std::shared_ptr<CommandRunner> commands) {
  // The old services go before new ones connect; if connecting fails, the pointer stays null.
  services.reset();
  X11SystemOptions options;
  options.display = display->name;
  options.identify = [](pid_t) { return std::string("com.example.terminal"); };
  options.commands = std::move(commands);
  auto connected = X11SystemServices::connect(loop, clients->processes(), std::move(options));
  ASSERT_TRUE(connected) << connected.error().message;
  services = std::move(*connected);
}

void DesktopServicesTest::TearDown() {
  // The services were connected with the clients' processes, so they go first.
  services.reset();
  clients.reset();
  X11Test::TearDown();
}

uint32_t DesktopServicesTest::activeWindow() {
  auto active = probe->cardinals(probe->root(), "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active[0];
}

bool DesktopServicesTest::waitActive(uint32_t w, double timeout) {
  return pumpUntil([&] { return activeWindow() == w; }, timeout);
}

DisplayProbe::Frame DesktopServicesTest::managedFrame(uint32_t w) {
  auto client = probe->frame(w).value_or(DisplayProbe::Frame{});
  auto e = probe->cardinals(w, "_NET_FRAME_EXTENTS");
  // Four extents come as left, right, top, bottom. With 5, 5, 30, 5 a client at 105,130 of 400x300
  // has the frame 100,100 of 410x335. Without them the client's own geometry is returned.
  if (e.size() != 4) return client;
  return {client.x - static_cast<int>(e[0]), client.y - static_cast<int>(e[2]), client.width + e[0] + e[1],
          client.height + e[2] + e[3]};
}

void DesktopServicesTest::rootMessage(uint32_t w, const std::string& type, std::vector<uint32_t> data) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = probe->atom(type);
  // A format 32 message carries five words; further data is dropped and absent words stay zero.
  for (size_t i = 0; i < data.size() && i < 5; ++i) e.data.data32[i] = data[i];
  xcb_send_event(probe->c(), 0, probe->root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  probe->sync();
}

}  // namespace gp::x11test
