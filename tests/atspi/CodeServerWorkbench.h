#pragma once
// A real VS Code workbench for the accessibility tests: code-server, pinned
// in tools/code-server and installed there by `scripts/setup test`, serving
// on a free loopback port with a user-data, extensions and home folder of the
// test's own, no password and no telemetry, over a workspace folder it made.
// The editor extension is installed the way the installer installs it; a
// small test extension (tests/atspi/workbench) opens the integrated
// terminals, named "claude" and split side by side, each running a stand-in
// session. Open url() in Chromium (ChromiumDesktop::showUrl) to see it.
//
//   CodeServerWorkbench bench(folder);
//   if (auto why = CodeServerWorkbench::missing(); !why.empty()) GTEST_SKIP() << why;
//   ASSERT_TRUE(bench.start());
//   desktop.showUrl(bench.url(), true, 0, 0, 1280, 800);
//   bench.waitForTerminals(2, 60);   // the extension's manifest lists them
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace gp::atspitest {

class CodeServerWorkbench {
 public:
  struct Terminal {
    std::int32_t pid = 0;  // the terminal's process, as the editor extension reports it
    std::string name;
  };

  // What the terminals' panes are painted with, edge to edge.
  static constexpr Rgba8 kTerminalColour{200, 0, 0, 255};

  // Why the workbench cannot run here (code-server or its Node missing:
  // `scripts/setup test` installs them); empty when it can.
  static std::string missing();

  // Everything it makes goes under `folder`, which must exist.
  explicit CodeServerWorkbench(std::string folder, int terminals = 2);
  ~CodeServerWorkbench();
  CodeServerWorkbench(const CodeServerWorkbench&) = delete;
  CodeServerWorkbench& operator=(const CodeServerWorkbench&) = delete;

  // Lays out the folders and extensions, starts code-server and waits until
  // it answers on its port; false (with a reason in problem()) when it fails.
  bool start();
  // The workbench on the workspace folder.
  std::string url() const;
  // The editor extension's data folder (the home folder's .claude/glimmerpod).
  std::string dataDir() const;
  const std::string& problem() const { return problem_; }

  // The terminals the editor extension's manifest lists, once it lists
  // `count` of them, within `seconds`; fewer when it does not in time.
  std::vector<Terminal> waitForTerminals(std::size_t count, double seconds) const;
  // The shell pid the extension reports as focused, or 0.
  std::int32_t reportedFocus() const;
  // Which of the terminals the test extension opened runs `pid`: 1 for the
  // first; 0 when it is none of them.
  static int terminalNumber(std::int32_t pid);
  // Asks the editor extension to focus the terminal of `pid`, as the app does.
  bool requestFocus(std::int32_t pid);

 private:
  bool layOut();
  bool waitForPort(double seconds) const;

  std::string folder_;
  int terminals_;
  int port_ = 0;
  pid_t server_ = -1;
  int focusSeq_ = 0;
  std::string problem_;
};

}  // namespace gp::atspitest
