#pragma once
// A display with openbox, real terminals and the desktop services over it,
// for the tests of the window list, desktops, workspace, hot keys, idle time
// and the terminal jump.
#include <xcb/xcb.h>

#include <memory>

#include "platform/system/CommandRunner.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/x11/TerminalClients.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {

class DesktopServicesTest : public X11Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The services again, with helpers run by `commands`.
  void connectServices(std::shared_ptr<CommandRunner> commands = nullptr);

  uint32_t activeWindow();
  // Runs the loop until the manager's active window is `w`.
  bool waitActive(uint32_t w, double timeout = 5);
  // The manager's frame around a client: its geometry grown by _NET_FRAME_EXTENTS.
  DisplayProbe::Frame managedFrame(uint32_t w);
  // Sends the root a client message about `w` as a pager would.
  void rootMessage(uint32_t w, const std::string& type, std::vector<uint32_t> data);

  std::unique_ptr<TerminalClients> clients;
  std::unique_ptr<X11SystemServices> services;
};

}  // namespace gp::x11test
