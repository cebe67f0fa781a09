// Draws what the session list shows while the user works it with the
// mouse, on a simulated screen, light and dark: a session dragged over
// another gap (the faded placeholder, the gap marker, the drag image), the
// project menu, the icon menu and the emoji picker it opens.
//
//   list-gestures OUTDIR
//
// writes drag.png, project-menu.png, icon-menu.png, picker.png and
// picker-search.png into OUTDIR, each with a -dark twin, cropped to the
// list and what it opened.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/shell/EmojiIconPicker.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/HandleProviding.h"
#include "app/shell/HeaderCell.h"
#include "app/shell/SessionListView.h"
#include "app/widgets/Surfaces.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/Window.h"
#include "tools/SampleSessions.h"

namespace {

using namespace gp;

// The gesture draw() performs before the picture is taken. The two picker shots share one path,
// and pickerSearch types a query on top of it.
enum class Shot { drag, projectMenu, iconMenu, picker, pickerSearch };

struct Named {
  Shot shot;
  const char* name;
};

// Builds a whole application for one picture and works the list through simulated input, so no
// settings, menu or drag carries over to the next shot. Returns 0 once the PNG is written and 1 on
// failure, which main passes on as its exit code.
int draw(Shot shot, Appearance appearance, const std::string& path) {
  ManualScheduler loop;
  // A fixed wall time, set before the sample sessions are made from it, keeps times in the rows
  // the same from run to run.
  loop.setWallTime(1'750'000'000);
  MemoryWindowServer server;
  Application app({&loop, &loop.mediaClock(), &server});
  app.setSystemAppearance(appearance);
  ScriptedUser user;
  app.setUser(&user);
  Presenter presenter(app);
  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, "", [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared shared(settings);
  settings.setRecentEmojis({"🚀", "🦊", "🔥", "🧪"});
  WidgetContext ctx(settings, loop.wallClock(), app);
  ListModel model(settings, loop.wallClock());
  const std::vector<SessionRow> rows = sample::sessions(8, loop.wallNow());
  model.update(rows);
  settings.setCustomIcon(std::string("🦊"), rows.front().cwd);

  const double width = settings.popoverWidth(), height = 470;
  auto list = std::make_shared<SessionListView>(ctx, model);
  auto root = std::make_shared<OpaquePane>(settings, 0);
  root->setFrame(Rect::make(0, 0, width, height));
  list->setFrame(root->bounds());
  list->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  root->addSubview(list);
  // Placed to leave room for the crop's margin: the top edge is at 380 + 470 = 850, so 24 points
  // more still fit on a 900-point screen.
  Window window(app, Rect::make(60, 380, width, height), windowstyle::kBorderless);
  window.setContentView(root);
  window.makeKeyAndOrderFront();
  list->reload(rows);
  // Lets the reload settle before row views are looked up and their positions measured.
  loop.runUntilIdle();

  auto& table = list->tableView();
  // The presenter takes screen points, so a view's point goes through window coordinates first.
  auto screenPoint = [&](View& v, Point p) { return window.convertPointToScreen(v.convertPointTo(p, nullptr)); };
  // fy is a fraction of the row's height counted from the rectangle's minY; 0.5 is the middle.
  auto rowPoint = [&](int r, double fy) {
    const Rect rect = table.rectOfRow(r);
    return screenPoint(table, {rect.midX(), rect.minY() + rect.size.height * fy});
  };
  // Finds the first project header, and the first session with another session two rows on, since
  // the drag ends over that row. With sessions in rows 1, 2 and 3, session is 1 and the drag ends
  // over row 3. -1 means none was found.
  int header = -1, session = -1;
  for (size_t i = 0; i < list->items().size(); ++i) {
    const DisplayItem& item = list->items()[i];
    if (header < 0 && item.header() && item.header()->kind.projectCwd()) header = static_cast<int>(i);
    if (session < 0 && item.child() && i + 2 < list->items().size() && list->items()[i + 2].child())
      session = static_cast<int>(i);
  }
  auto* headerCell = dynamic_cast<HeaderCell*>(table.viewAtRow(header, false));
  if (header < 0 || session < 0 || !headerCell) {
    std::fprintf(stderr, "list-gestures: the sample list has no header or sessions to use\n");
    return 1;
  }
  const Point badge = screenPoint(headerCell->iconAnchor(), headerCell->iconAnchor().bounds().center());

  switch (shot) {
    case Shot::drag: {
      auto* handled = dynamic_cast<HandleProviding*>(table.viewAtRow(session, false));
      const Point from = screenPoint(handled->dragHandle(), handled->dragHandle().bounds().center());
      // The button is never released, so the drag is still under way when the screen is drawn.
      presenter.mouseDown(from);
      presenter.mouseDragged({from.x + 40, rowPoint(session + 2, 0.7).y});
      presenter.mouseDragged({from.x + 60, rowPoint(session + 2, 0.9).y});
      break;
    }
    case Shot::projectMenu: presenter.click(rowPoint(header, 0.5), MouseButton::Right); break;
    case Shot::iconMenu: presenter.click(badge, MouseButton::Right); break;
    case Shot::picker:
    case Shot::pickerSearch:
      // The answer is queued before the click that opens the menu, and the loop then runs so the
      // picker is up before any key is typed.
      user.willChooseMenuItem("Edit Icon…");
      presenter.click(badge, MouseButton::Right);
      loop.runUntilIdle();
      if (shot == Shot::pickerSearch)
        for (char ch : std::string("star")) presenter.pressKey(0, std::string(1, ch));
      break;
  }
  // Moves the simulated clock on a second so that timed changes play out before the picture.
  loop.advance(1);
  loop.runUntilIdle();

  // The list and whatever it opened, with a margin.
  Rect shown = window.frame();
  if (MenuWindow* menu = app.openMenuWindow()) shown = shown.united(menu->frame());
  if (Panel* picker = list->iconPicker().activePanel()) shown = shown.united(picker->frame());
  // A negative inset grows the rectangle, by 24 points on each side.
  shown = shown.insetBy(-24, -24);
  const double scale = 2;
  const Image screen = presenter.renderScreen(0, std::nullopt, scale);
  // Window frames count y up from the bottom of the screen, the crop counts pixels down from the
  // top. With shown.maxY() at 874 on a 900-point screen, the crop starts at (900 - 874) * 2 =
  // pixel 52.
  const double screenHeight = screen.height() / scale;
  const Image crop = screen.cropped(static_cast<int>(shown.minX() * scale),
                                    static_cast<int>((screenHeight - shown.maxY()) * scale),
                                    static_cast<int>(shown.size.width * scale),
                                    static_cast<int>(shown.size.height * scale));
  if (auto written = crop.writePng(path); !written) {
    std::fprintf(stderr, "list-gestures: %s\n", written.error().message.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  app.dismissMenu();
  list->iconPicker().dismiss();
  // user is declared after app and so destroyed before it; detaching it leaves app no pointer to a
  // dead object.
  app.setUser(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: list-gestures OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Named> shots{{Shot::drag, "drag"},
                                 {Shot::projectMenu, "project-menu"},
                                 {Shot::iconMenu, "icon-menu"},
                                 {Shot::picker, "picker"},
                                 {Shot::pickerSearch, "picker-search"}};
  for (const Named& s : shots) {
    // The first failure ends the run, and pictures already written stay in the folder.
    if (draw(s.shot, Appearance::Light, dir + "/" + s.name + ".png")) return 1;
    if (draw(s.shot, Appearance::Dark, dir + "/" + s.name + "-dark.png")) return 1;
  }
  return 0;
}
