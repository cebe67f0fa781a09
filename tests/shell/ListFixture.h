#pragma once
// A session list in a window of a test application (see WidgetFixture):
// rows made to order, the shared list model, a presenter for input at
// screen points, and every jump the list asks for.
#include <memory>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/shell/SessionListView.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::test {

class ListFixture : public WidgetFixture {
 public:
  // A terminal session of /work/<project>; `n` gives its terminal, shell pid
  // and number. Lists on other desktops are filled with it too.
  static SessionRow row(const std::string& project, const std::string& status, int n,
                        const std::string& title = "Fix the build") {
    SessionRow r;
    r.cwd = "/work/" + project;
    r.folder = project;
    r.title = project;
    r.tty = "pts" + std::to_string(n);
    r.shellPid = 1000 + n;
    r.seq = n;
    r.status = statusOrIdle(status);
    r.taskTitle = title;
    r.workSec = 120;
    r.ctxTokens = 40'000;
    r.ctxLimit = 200'000;
    r.model = "Opus";
    r.terminalApp = TerminalApp::terminal;
    return r;
  }
  static AgentInfo agent(const std::string& id, double start) {
    AgentInfo a;
    a.id = id;
    a.type = "general-purpose";
    a.desc = "Survey " + id;
    a.start = start;
    a.tokens = 5'000;
    return a;
  }

 protected:
  ListFixture() : model(settings, loop.wallClock()), presenter(app) { loop.setWallTime(1'750'000'000); }

  // The list in a titled window of `size`, reloaded with `rows`.
  SessionListView& showList(const std::vector<SessionRow>& rows, Size size = {384, 460}) {
    window = std::make_unique<Window>(app, Rect::make(200, 200, size.width, size.height),
                                      windowstyle::kTitled | windowstyle::kClosable);
    list = std::make_shared<SessionListView>(ctx, model);
    list->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
    window->setContentView(list);
    list->onJump = [this](const SessionRow& r) { jumps.push_back(r); };
    list->onLayoutChange = [this] { ++layoutChanges; };
    window->makeKeyAndOrderFront();
    list->reload(rows);
    settle();
    return *list;
  }

  ReorderTableView& table() { return list->tableView(); }

  // A point of a row on screen: fractions of the row's width and height
  // from its top-left corner.
  Point onScreen(int row, double fx = 0.5, double fy = 0.5) {
    const Rect r = table().rectOfRow(row);
    const Point inTable{r.minX() + r.size.width * fx, r.minY() + r.size.height * fy};
    return window->convertPointToScreen(table().convertPointTo(inTable, nullptr));
  }
  // The centre of a view on screen.
  Point centreOnScreen(const View& v) {
    return window->convertPointToScreen(v.convertPointTo(v.bounds().center(), nullptr));
  }

  // The cell the table shows for a row, when it is of that kind.
  template <typename Cell>
  Cell* cellAt(int row) {
    return dynamic_cast<Cell*>(table().viewAtRow(row, false));
  }

  ListModel model;
  Presenter presenter;
  std::unique_ptr<Window> window;
  std::shared_ptr<SessionListView> list;
  std::vector<SessionRow> jumps;
  int layoutChanges = 0;
};

}  // namespace gp::test
