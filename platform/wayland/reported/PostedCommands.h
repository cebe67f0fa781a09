#pragma once
// Desktop commands from any thread carried to the main loop, where they go
// to the backend while it exists (dropped once it is gone).
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/wayland/reported/DesktopCommands.h"

namespace gp::wayland {

class PostedCommands final : public DesktopCommands {
 public:
  PostedCommands(MainLoop& loop, std::weak_ptr<DesktopCommands> target) : loop_(loop), target_(std::move(target)) {}
  void activateWindow(const std::string& id) override {
    loop_.async([target = target_, id] {
      if (auto t = target.lock()) t->activateWindow(id);
    });
  }
  void showDesktop(int desktop) override {
    loop_.async([target = target_, desktop] {
      if (auto t = target.lock()) t->showDesktop(desktop);
    });
  }

 private:
  MainLoop& loop_;
  std::weak_ptr<DesktopCommands> target_;
};

}  // namespace gp::wayland
