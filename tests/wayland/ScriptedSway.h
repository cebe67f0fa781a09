#pragma once
// sway in memory for the services' tests: answers each request kind with
// the text a test set, runs every command successfully unless a rule says
// otherwise, and notes the commands in order.
#include <map>
#include <string>
#include <vector>

#include "platform/wayland/sway/SwayIpc.h"

namespace gp::swaytest {

class ScriptedSway final : public sway::SwayRequests {
 public:
  Expected<std::string> request(sway::Message type, std::string_view payload) override {
    if (type == sway::Message::RunCommand) {
      commands.emplace_back(payload);
      for (const auto& [words, error] : refusals)
        if (std::string(payload).find(words) != std::string::npos)
          return R"([{"success":false,"error":")" + error + R"("}])";
      return std::string(R"([{"success":true}])");
    }
    auto it = replies.find(type);
    if (it == replies.end()) return makeError("not scripted", ENOSYS);
    return it->second;
  }
  std::map<sway::Message, std::string> replies;
  std::map<std::string, std::string> refusals;  // words in a command → sway's error
  std::vector<std::string> commands;
};

}  // namespace gp::swaytest
