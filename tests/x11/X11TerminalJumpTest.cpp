// The terminal jump on a real desktop, driven through the script runner the
// jump code calls: a session in the second of two xterms comes to the front
// and the ring window goes around it (clicks pass through to the xterm); a
// session in a tmux pane has its pane selected on the client that shows it,
// whose xterm comes to the front; and a name that is not plain runs nothing.
#include <xcb/shape.h>

#include <algorithm>

#include "platform/graphics/Path.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/Panel.h"
#include "platform/x11/X11RingPanel.h"
#include "tests/x11/DesktopServicesFixture.h"

namespace gp::x11test {
namespace {

// The jump code's Terminal script for a terminal name.
std::string terminalScript(const std::string& tty) {
  return "tell application \"Terminal\"\n    repeat with w in windows\n        repeat with t in tabs of w\n"
         "            if tty of t is \"/dev/" + tty + "\" then\n                set selected of t to true\n"
         "                set index of w to 1\n                activate\n                return\n"
         "            end if\n        end repeat\n    end repeat\nend tell";
}

// Notes the commands and runs nothing.
class Recorder final : public CommandRunner {
 public:
  Expected<ProcessResult> run(const std::vector<std::string>& argv, double) override {
    ran.push_back(argv);
    return ProcessResult{};
  }
  std::vector<std::vector<std::string>> ran;
};

// A ring as the ring view draws one: a stroked rounded rectangle inside the
// panel's margin, clear everywhere else.
class RingOutline : public View {
 public:
  explicit RingOutline(double margin) : margin_(margin), stroke_(ShapeLayer::create()) {
    setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
    stroke_->fillColor = Color::clear();
    stroke_->strokeColor = Color{0.95, 0.55, 0.1, 1};
    stroke_->lineWidth = 3;
    layer()->addSublayer(stroke_);
  }
  void updateLayer() override {
    Rect b = bounds();
    stroke_->setFrame(b);
    stroke_->path = Path::roundedRect(
        Rect{margin_, margin_, b.size.width - 2 * margin_, b.size.height - 2 * margin_}, 10);
  }

 private:
  double margin_;
  std::shared_ptr<ShapeLayer> stroke_;
};

size_t inputRectangles(xcb_connection_t* c, xcb_window_t w) {
  auto* r = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_INPUT), nullptr);
  if (!r) return SIZE_MAX;
  size_t n = r->rectangles_len;
  free(r);
  return n;
}

// The root's child holding a client: the manager's frame.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t w) {
  for (int i = 0; i < 8; ++i) {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree) return XCB_NONE;
    xcb_window_t parent = tree->parent;
    free(tree);
    if (parent == root) return w;
    w = parent;
  }
  return XCB_NONE;
}

using X11TerminalJumpTest = DesktopServicesTest;

TEST_F(X11TerminalJumpTest, JumpRaisesTheSecondXtermAndTheRingLetsClicksThrough) {
  auto first = clients->xterm("first", 20, 20, {"sleep", "600"});
  auto second = clients->xterm("second", 460, 40, {"sleep", "600"});
  ASSERT_TRUE(first && second) << "xterm did not come up (scripts/setup installs it)";
  ASSERT_TRUE(services->workspace()->raiseWindow(first->window));
  ASSERT_TRUE(waitActive(first->window));

  auto ran = services->scriptRunner()->run(terminalScript(second->tty));
  ASSERT_TRUE(ran) << ran.error().message;
  ASSERT_TRUE(waitActive(second->window));

  // The ring around the second xterm's frame, as the ring code puts it there.
  X11RingPanel ring(*app, *services->windowList(), {4, 24, 0.05});
  auto content = std::make_shared<RingOutline>(24);
  ASSERT_TRUE(ring.follow(second->window, content));
  const uint32_t panel = ring.panel()->windowNumber();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(panel); }));
  settle();
  EXPECT_TRUE(probe->overrideRedirect(panel));
  EXPECT_EQ(inputRectangles(probe->c(), panel), 0u);
  DisplayProbe::Frame frame = managedFrame(second->window);
  const int grow = 4 + 24;
  EXPECT_EQ(*probe->frame(panel), (DisplayProbe::Frame{frame.x - grow, frame.y - grow, frame.width + 2 * grow,
                                                       frame.height + 2 * grow}));
  // Without a compositor the panel is cut to its stroke: the xterm shows
  // through, the ring on the ring rectangle's edge.
  DisplayProbe::Frame client = *probe->frame(second->window);
  EXPECT_EQ(probe->pixel(probe->root(), client.x + int(client.width) / 2, client.y + int(client.height) / 2),
            (Rgba8{255, 255, 255, 255}));
  Rgba8 edge = probe->pixel(probe->root(), frame.x - 4, frame.y + int(frame.height) / 2);
  EXPECT_GT(edge.r, 200);
  EXPECT_LT(edge.b, 80);
  // Directly above the xterm's frame.
  auto tops = probe->viewableTopLevels();
  auto at = std::find(tops.begin(), tops.end(), panel);
  ASSERT_NE(at, tops.end());
  ASSERT_NE(at + 1, tops.end());
  EXPECT_EQ(*(at + 1), topLevelOf(probe->c(), probe->root(), second->window));

  // The first xterm in front again; a click at the ring's edge over the
  // second one reaches it (the manager makes it active), not the ring.
  ASSERT_TRUE(services->workspace()->raiseWindow(first->window));
  ASSERT_TRUE(waitActive(first->window));
  probe->click(frame.x + 3, frame.y + static_cast<int>(frame.height) / 2);
  EXPECT_TRUE(waitActive(second->window));

  // The ring follows its window when the manager moves it.
  rootMessage(second->window, "_NET_MOVERESIZE_WINDOW", {(1u << 8) | (1u << 9) | (2u << 12), 500, 300, 0, 0});
  ASSERT_TRUE(pumpUntil([&] {
    DisplayProbe::Frame moved = managedFrame(second->window);
    auto now = probe->frame(panel);
    return moved.x != frame.x && now && now->x == moved.x - grow && now->y == moved.y - grow;
  }));
}

TEST_F(X11TerminalJumpTest, TmuxPaneIsSelectedOnTheClientAndItsXtermRaised) {
  ASSERT_TRUE(clients->startTmux()) << "tmux did not start (scripts/setup installs it)";
  // Pane %A of the first window holds the session; a second pane and a
  // second window are made after it, so neither is selected.
  auto target = clients->tmux({"display", "-p", "-t", "gp:0.0", "#{pane_id} #{pane_tty}"});
  ASSERT_TRUE(target);
  std::string paneId = target->substr(0, target->find(' '));
  std::string paneTty = target->substr(target->find(' ') + 1);
  paneTty.erase(paneTty.find_last_not_of('\n') + 1);
  ASSERT_TRUE(clients->tmux({"split-window", "-t", "gp:0", "sleep", "600"}));
  ASSERT_TRUE(clients->tmux({"new-window", "-t", "gp", "sleep", "600"}));

  auto shown = clients->xterm("client", 20, 20, {"tmux", "-S", clients->tmuxSocket(), "attach", "-t", "gp"});
  ASSERT_TRUE(shown);
  ASSERT_TRUE(pumpUntil([&] { return clients->tmux({"list-clients"}).value_or("") != ""; }));
  auto other = clients->xterm("other", 300, 200, {"sleep", "600"});
  ASSERT_TRUE(other);
  ASSERT_TRUE(waitActive(other->window));

  // "/dev/pts/5" is named "pts5".
  std::string name = paneTty.substr(5);
  name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
  auto ran = services->scriptRunner()->run(terminalScript(name));
  ASSERT_TRUE(ran) << ran.error().message;
  ASSERT_TRUE(waitActive(shown->window));
  auto clientTty = clients->tmux({"list-clients", "-F", "#{client_tty}"});
  ASSERT_TRUE(clientTty);
  clientTty->erase(clientTty->find_last_not_of('\n') + 1);
  auto selected = clients->tmux({"display", "-p", "-c", *clientTty, "#{pane_id}"});
  ASSERT_TRUE(selected);
  EXPECT_EQ(*selected, paneId + "\n");
}

TEST_F(X11TerminalJumpTest, NameThatIsNotPlainRunsNothing) {
  auto recorder = std::make_shared<Recorder>();
  connectServices(recorder);
  auto first = clients->xterm("first", 20, 20, {"sleep", "600"});
  ASSERT_TRUE(first);
  ASSERT_TRUE(waitActive(first->window));
  const std::vector<std::string> names = {first->tty + "; touch /tmp/x", "$(id)", "../" + first->tty,
                                          first->tty + " -S /x"};
  for (const std::string& name : names) {
    auto ran = services->scriptRunner()->run(terminalScript(name));
    EXPECT_FALSE(ran) << name;
  }
  EXPECT_TRUE(recorder->ran.empty());
  EXPECT_EQ(activeWindow(), first->window);
}

}  // namespace
}  // namespace gp::x11test
