#pragma once
// What a terminal jump talks to, in memory: a window list, desktops, a
// workspace that notes raises, and a command runner that answers from a
// table and notes every argument vector it was given.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/system/CommandRunner.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/system/Spaces.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"
#include "tests/support/EmptyWorkspace.h"

namespace gp::jumptest {

class ListedWindows final : public WindowList {
 public:
  std::vector<WindowInfo> windows(Option) const override { return list; }
  std::vector<WindowInfo> list;
};

// One display ("Main") whose desktops are 1..count; windows on one of them.
class Desktops final : public Spaces {
 public:
  Expected<std::vector<DisplaySpaces>> managedDisplaySpaces() const override {
    DisplaySpaces d{"Main", {}, SpaceInfo{current, 0}};
    for (std::uint64_t id = 1; id <= count; ++id) d.spaces.push_back({id, 0});
    return std::vector<DisplaySpaces>{d};
  }
  Expected<std::string> displayForWindow(std::uint32_t) const override { return std::string("Main"); }
  Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t w) const override {
    auto it = desktopOf.find(w);
    if (it == desktopOf.end()) return std::vector<std::uint64_t>{1};
    return std::vector<std::uint64_t>{it->second};
  }
  Expected<void> setCurrentSpace(const std::string&, std::uint64_t space) override {
    switches.push_back(space);
    current = space;
    return {};
  }
  std::uint64_t count = 2, current = 1;
  std::map<std::uint32_t, std::uint64_t> desktopOf;
  std::vector<std::uint64_t> switches;
};

class RaiseRecorder final : public test::EmptyWorkspace {
 public:
  Expected<void> raiseWindow(std::uint32_t window) override {
    raised.push_back(window);
    return {};
  }
  std::vector<std::uint32_t> raised;
};

// Answers a command by the first rule whose words all appear in its argument
// vector; a command no rule knows exits 1.
class ScriptedCommands final : public CommandRunner {
 public:
  struct Rule {
    std::vector<std::string> words;
    int exitCode = 0;
    std::string out;
  };
  Expected<ProcessResult> run(const std::vector<std::string>& argv, double timeout) override {
    ran.push_back(argv);
    timeouts.push_back(timeout);
    ProcessResult r;
    r.exitCode = 1;
    for (const Rule& rule : rules) {
      bool all = std::all_of(rule.words.begin(), rule.words.end(), [&](const std::string& w) {
        return std::find(argv.begin(), argv.end(), w) != argv.end();
      });
      if (!all) continue;
      r.exitCode = rule.exitCode;
      r.out = rule.out;
      break;
    }
    return r;
  }
  std::vector<Rule> rules;
  std::vector<std::vector<std::string>> ran;
  std::vector<double> timeouts;
};

// A process on a terminal in the shell's session, with an environment.
inline void putOnTerminal(FakeProcessTable& table, pid_t pid, pid_t parent, pid_t session, const std::string& program,
                          const std::string& tty, std::vector<std::string> env = {}) {
  table.put(pid, parent, {program}, "/", tty);
  auto p = *table.get(pid);
  p.info.session = session;
  p.environment = std::move(env);
  table.put(std::move(p));
}

inline WindowInfo window(std::uint32_t number, pid_t owner, int layer = 0) {
  WindowInfo w;
  w.number = number;
  w.ownerPid = owner;
  w.layer = layer;
  w.onScreen = true;
  return w;
}

}  // namespace gp::jumptest
