/*
 * Builds each row from its index alone, cycling through small tables of projects, statuses, titles
 * and steps, then overrides a few fixed indexes for the special cases. The given time is used just
 * for the agents and background shells. A count of zero or less gives an empty list.
 */
#pragma once
// Made-up sessions for pictures and benchmarks: a few projects with sessions
// in every status, one with three background agents, a desktop-app window,
// long Chinese and English titles. Deterministic for a given count and time.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp::sample {

inline std::vector<SessionRow> sessions(int count, double now) {
  static const std::vector<std::string> kProjects{"glimmerpod", "渲染引擎", "website", "ml-pipeline",
                                                  "dotfiles", "mobile-app", "infra", "docs"};
  // As long as kTitles, so status and title pair up the same way in every run of eight: rows 3 and
  // 11 are both working and untitled.
  static const std::vector<std::string> kStatuses{"needs", "working", "done", "working", "idle", "paused", "done",
                                                  "working"};
  static const std::vector<std::string> kTitles{
      "Refactor the session list so look-alike sessions never share a row and every click lands right",
      "重构会话列表的渲染键，修复两个相同会话点击后跳到错误终端的问题，并补上测试",
      "Fix flaky upload test",
      "",
      "",
      "整理构建脚本",
      "Write the release notes for 2.4",
      "Port the tray icon to the new bus"};
  static const std::vector<std::string> kSteps{"Editing app/shell/SessionListView.cpp", "Running ctest -j3",
                                               "Reading the render key table", "Searching for callers of reload()"};
  std::vector<SessionRow> rows;
  for (int i = 0; i < count; ++i) {
    SessionRow r;
    // Up to eight rows share four projects, so groups hold more than one session. Beyond that all
    // eight are used: rows 0 to 7 take 0, 3, 6, 1, 4, 7, 2, 5, and i / 8 shifts the next run by
    // one.
    const std::string project = kProjects[static_cast<size_t>(count <= 8 ? i % 4 : (i * 3 + i / 8) % 8)];
    r.cwd = "/home/ada/code/" + project;
    r.folder = project;
    r.title = project;
    // Unique per row, which matters to callers that pick out a session by its tty.
    r.tty = "pts" + std::to_string(i);
    r.shellPid = 4000 + i;
    r.seq = i + 1;
    r.status = statusOrIdle(kStatuses[static_cast<size_t>(i) % kStatuses.size()]);
    r.taskTitle = kTitles[static_cast<size_t>(i) % kTitles.size()];
    if (r.status == SessionStatus::idle) r.taskTitle.clear();
    r.workSec = r.status == SessionStatus::idle ? 0 : 35 + 97 * i;
    // Peaks at 18'000 + 9'500 * 16 = 170'000, below the limit set next.
    r.ctxTokens = r.status == SessionStatus::idle ? 0 : 18'000 + 9'500 * (i % 17);
    r.ctxLimit = 200'000;
    r.tokens = r.ctxTokens * 3;
    r.model = i % 3 == 0 ? "Opus" : "Sonnet";
    if (r.status == SessionStatus::working) r.step = kSteps[static_cast<size_t>(i) % kSteps.size()];
    if (i == 1) {
      r.bgAgents = 3;
      const char* types[] = {"general-purpose", "worker-explore", "manager-plan"};
      for (int a = 0; a < 3; ++a) {
        AgentInfo agent;
        agent.id = "agent-" + std::to_string(a);
        agent.type = types[a];
        agent.desc = a == 0 ? "Survey the table view code" : a == 1 ? "Find every caller of reload" : "Plan the bench";
        agent.start = now - 300 + 60 * a;
        // The third agent started 180 seconds ago and ended 20 seconds ago, a run of 160; the
        // other two have no end time.
        agent.end = a == 2 ? now - 20 : 0;
        agent.tokens = 8'000 + 4'000 * a;
        agent.step = "Reading platform/ui/TableView.cpp";
        r.agents.push_back(agent);
      }
    }
    if (i == 4 && count > 4) {
      r.bgShells = 2;
      r.bgShellsSince = now - 95;
    }
    // Tested before the editor cases, since 6 % 4 is 2 and the row would otherwise become an
    // editor's. It replaces the project's cwd and folder but leaves title as the project name.
    if (i == 6 && count > 6) {
      r.isDesktop = true;
      r.desktopWid = 77;
      r.cwd = "Claude App";
      r.folder = "Claude App";
      r.taskTitle = "Plan the trip";
      r.terminalApp.reset();
    } else if (i % 4 == 3) {
      r.editor = EditorApp::cursor;  // an editor's terminal: no terminal application
    } else if (i % 4 == 2) {
      r.editor = EditorApp::vscode;
    } else {
      r.terminalApp = TerminalApp::terminal;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace gp::sample
