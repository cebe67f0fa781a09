// How a jump brings an editor's window forward on the simulated desktop, by
// what the desktop can answer: a tree read on the spot raises the cached
// element; a tree that answers only off the main thread (as AT-SPI does) has
// the window list raise the window at once; where the window list raises no
// single window, the element is raised from the jump queue; the editor's
// launcher runs only for an editor without any window.
#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>

#include "app/attention/BrowserWindows.h"
#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// Answers only while one of `queues` runs a task, as the accessibility bus
// does off the main thread; on the main thread every read fails at once.
class OffMainAccessibility final : public Accessibility {
 public:
  // The queues are held as raw pointers, so whoever owns them must keep them alive as long as this
  // object; the inner tree is shared.
  OffMainAccessibility(std::shared_ptr<Accessibility> inner, std::vector<const SerialQueue*> queues)
      : inner_(std::move(inner)), queues_(std::move(queues)) {}

  bool isTrusted(bool prompt) override { return inner_->isTrusted(prompt); }
  AXElement applicationElement(pid_t pid) const override { return inner_->applicationElement(pid); }
  // The refusal is asked first, here and in the other guarded calls, so outside the given queues
  // the inner tree is not touched at all.
  Expected<AXValue> attribute(const AXElement& e, const std::string& name) const override {
    if (auto refused = refusal()) return *refused;
    return inner_->attribute(e, name);
  }
  Expected<std::vector<std::string>> attributeNames(const AXElement& e) const override {
    if (auto refused = refusal()) return *refused;
    return inner_->attributeNames(e);
  }
  Expected<bool> isAttributeSettable(const AXElement& e, const std::string& name) const override {
    if (auto refused = refusal()) return *refused;
    return inner_->isAttributeSettable(e, name);
  }
  Expected<void> setAttribute(const AXElement& e, const std::string& name, const AXValue& v) override {
    if (auto refused = refusal()) return *refused;
    return inner_->setAttribute(e, name, v);
  }
  Expected<std::vector<std::string>> actionNames(const AXElement& e) const override {
    if (auto refused = refusal()) return *refused;
    return inner_->actionNames(e);
  }
  Expected<void> performAction(const AXElement& e, const std::string& action) override {
    if (auto refused = refusal()) return *refused;
    return inner_->performAction(e, action);
  }
  Expected<std::uint32_t> windowNumber(const AXElement& e) const override {
    if (auto refused = refusal()) return *refused;
    return inner_->windowNumber(e);
  }
  // Not guarded, like isTrusted, applicationElement and observe: these reach the inner tree from
  // everywhere and leave the refusal count alone.
  Expected<void> setMessagingTimeout(const AXElement& e, double seconds) override {
    return inner_->setMessagingTimeout(e, seconds);
  }
  Expected<Subscription> observe(const AXElement& e, const std::string& n, Observer fn) override {
    return inner_->observe(e, n, std::move(fn));
  }

  // Guarded calls turned away so far. It is mutable because the const reads count as well, and
  // public so that a test can reset it and count the calls of one jump.
  mutable int refused = 0;

 private:
  // Gives nothing while one of the queues is running the caller, which lets the call through;
  // otherwise it counts one refusal and returns the error. An empty queue list would refuse each
  // guarded call.
  std::optional<Error> refusal() const {
    for (const SerialQueue* q : queues_) {
      if (q->isCurrent()) return std::nullopt;
    }
    ++refused;
    // The text travels into the jump's log line for window 92, where a case below compares it word
    // for word.
    return axError(AXError::CannotComplete, "applications are not asked on the main thread");
  }

  std::shared_ptr<Accessibility> inner_;
  std::vector<const SerialQueue*> queues_;
};

// A window server that raises whole applications only.
class NoWindowRaise final : public Workspace {
 public:
  explicit NoWindowRaise(std::shared_ptr<Workspace> inner) : inner_(std::move(inner)) {}
  std::vector<RunningApplication> runningApplications() const override { return inner_->runningApplications(); }
  std::optional<RunningApplication> application(pid_t pid) const override { return inner_->application(pid); }
  std::optional<RunningApplication> frontmostApplication() const override {
    return inner_->frontmostApplication();
  }
  Expected<void> activate(pid_t pid, std::uint32_t options) override { return inner_->activate(pid, options); }
  // Fails for each window number without asking the inner workspace, while activate still passes
  // through. An application can thus come forward although a chosen window cannot.
  Expected<void> raiseWindow(std::uint32_t window) override {
    return makeError("raising window " + std::to_string(window) + " is not supported here", ENOSYS);
  }
  Expected<void> openURL(const std::string& url) override { return inner_->openURL(url); }
  Expected<void> open(const std::string& target, const std::string& id) override { return inner_->open(target, id); }
  Subscription observe(WorkspaceNotification::Kind kind, Observer fn) override {
    return inner_->observe(kind, std::move(fn));
  }
  using Workspace::activate;
  using Workspace::runningApplications;

 private:
  std::shared_ptr<Workspace> inner_;
};

// A test picks what the desktop can answer, scans, and then jumps. That order matters:
// answerOffMainOnly replaces the scanner and the floor, so it has to run before scanOnQueue fills
// the cache through them.
class EditorRaise : public JumpFixture {
 public:
  void SetUp() override { loadScene(); }

  // The scene's desktop behind the given stand-ins; the scanner and the
  // floor are made anew over them.
  void answerOffMainOnly(bool windowRaises = true) {
    // Both queues are listed because the scan reads the tree on one and the delayed raise uses it
    // on the other. The present accessibility service becomes the inner one, so a second call on
    // the same scene would wrap the wrapper.
    auto offMain = std::make_shared<OffMainAccessibility>(
        services.accessibility, std::vector<const SerialQueue*>{scanQueue.get(), jumpQueue.get()});
    // A plain pointer for reading the refusal count; from the next line on, the services own the
    // object.
    tree = offMain.get();
    services.accessibility = offMain;
    if (!windowRaises) services.workspace = std::make_shared<NoWindowRaise>(services.workspace);
    // Built only after both services are replaced, since it is handed the objects they point to at
    // this moment; built earlier, it would get the unwrapped tree.
    scanner = std::make_unique<EditorWindowScanner>(*services.windowList, *services.workspace,
                                                    *services.accessibility, sched.wallClock());
    buildFloor();
  }
  // A refresh's editor-window scan, on its queue, and the publish's update.
  void scanOnQueue() {
    EditorWindowScanner::Result scanned;
    // The task writes into the local result by reference, so the queue must be drained before the
    // update below reads it and before this function returns.
    scanQueue->async([&] { scanned = scanner->scan(); });
    sched.runUntilIdle();
    cache->update(scanned.seen, scanned.live);
  }
  // The jump alone, then what it queued.
  void jump(const SessionRow& row) {
    floor->jumps().focus(row, "list");
    // Read before the clock moves, so it shows only what focus did before returning. A raise left
    // to the jump queue appears in frontWindow() after the advance.
    frontRightAfter = frontWindow();
    sched.advance(0.2);
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& o : desktop->openRequests()) out.push_back(o.target + " with " + o.desktopId);
    return out;
  }

  std::shared_ptr<SerialQueue> scanQueue = sched.makeSerial("com.glimmerpod.scan");
  OffMainAccessibility* tree = nullptr;
  std::optional<std::uint32_t> frontRightAfter;
};

TEST_F(EditorRaise, EachDesktopBringsTheProjectWindowItsOwnWay) {
  // Comparing the two front windows tells where the raise happened. In the first row 80 is still
  // in front when focus returns and 91 only after the queue ran; in the second, 92 is there at
  // once. In the launcher row both stay 80, since opening a folder raises nothing here.
  const struct {
    const char* what;
    std::function<void(EditorRaise&)> desktop;
    std::function<void(EditorRaise&)> afterScan;
    std::function<SessionRow(const EditorRaise&)> row;
    std::optional<std::uint32_t> frontRightAfter;  // before the jump queue ran
    std::optional<std::uint32_t> front;
    std::vector<std::string> opened;  // "<folder under home> with <application id>"
    std::vector<std::string> logged;
  } cases[] = {
      {"the tree answers on the spot: the cached element is raised on the jump queue",
       [](EditorRaise&) {},
       {},
       [](const EditorRaise& t) { return t.editorRow(4242, "proj", SessionStatus::needs); },
       80u, 91u, {},
       {"GP jump: matched wid=91 → cached-AX raise"}},
      {"the tree answers off the main thread only: the window list raises the window at once",
       [](EditorRaise& t) { t.answerOffMainOnly(); },
       {},
       [](const EditorRaise& t) { return t.editorRow(4243, "webapp/src", SessionStatus::needs); },
       92u, 92u, {},
       {"GP jump: wid=92 tree not readable here (applications are not asked on the main thread) → window raise",
        "GP jump: matched wid=92 → window raise"}},
      {"neither on the spot nor by the window list: the element is checked and raised on the jump queue",
       [](EditorRaise& t) { t.answerOffMainOnly(false); },
       {},
       [](const EditorRaise& t) { return t.editorRow(4244, "proj", SessionStatus::needs); },
       94u, 91u, {},
       {"GP jump: matched wid=91 window raise failed (raising window 91 is not supported here)",
        "GP jump: wid=91 → cached-AX raise on the jump queue"}},
      {"an editor that runs without any window opens the folder through its launcher",
       [](EditorRaise& t) { ASSERT_TRUE(t.desktop->closeWindow(96).ok()); },
       {},
       [](const EditorRaise& t) { return t.editorRow(4245, "webapp", SessionStatus::needs, EditorApp::cursor); },
       80u, 80u, {"webapp with cursor"},
       {"GP jump: pid=730 shows no window → open"}},
      {"a window closed since the scan brings its editor forward, the launcher not",
       [](EditorRaise& t) { t.answerOffMainOnly(); },
       // Closed after the scan that cached it, before the refresh that drops it.
       [](EditorRaise& t) { ASSERT_TRUE(t.desktop->closeWindow(92).ok()); },
       [](const EditorRaise& t) { return t.editorRow(4246, "webapp", SessionStatus::needs); },
       94u, 94u, {},
       {"GP jump: matched wid=92 window raise failed (no window 92)", "GP jump: pid=710 → activate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new cache keeps windows and elements of the previous case from answering this one.
    cache = std::make_unique<EditorWindowCache>(defaults);
    loadScene();
    // The two hooks stand on either side of the scan. Window 96 is closed here, so the scan no
    // longer finds it; window 92 is closed in afterScan, so the cache still names a window that is
    // gone when the jump comes.
    c.desktop(*this);
    scanOnQueue();
    if (c.afterScan) c.afterScan(*this);
    // Cleared after the scan, so the lines looked for below come from the jump alone.
    log.clear();
    jump(c.row(*this));
    EXPECT_EQ(frontRightAfter, c.frontRightAfter);
    EXPECT_EQ(frontWindow(), c.front);
    std::vector<std::string> expectedOpened;
    // The home path goes in front of the whole text, so "webapp with cursor" takes the same shape
    // as the entries of opened().
    for (const std::string& o : c.opened) expectedOpened.push_back(home.file(o));
    EXPECT_EQ(opened(), expectedOpened);
    // Only the listed lines are required; others may stand between them.
    for (const std::string& line : c.logged) EXPECT_TRUE(log.contains(line)) << line << "\n" << ::testing::PrintToString(log.lines());
  }
}

TEST_F(EditorRaise, TheMainThreadNeverWaitsOnTheTree) {
  answerOffMainOnly();
  scanOnQueue();
  // Without cached titles and an element for window 91 the jump would have nothing to ask the tree
  // about, and the refusal count below would prove nothing.
  ASSERT_FALSE(cache->titles().empty());
  ASSERT_TRUE(cache->element(91)) << "the scan on its queue read the tree";
  tree->refused = 0;
  // The scheduler is not advanced after this call, so all that follows is the work of focus
  // itself.
  floor->jumps().focus(editorRow(4242, "proj", SessionStatus::needs), "list");
  EXPECT_EQ(tree->refused, 1) << "one window-number check, refused at once";
  EXPECT_EQ(frontWindow(), 91u) << "raised before the jump returned";
  // A refusal with CannotComplete says nothing about the window, so the element has to stay cached
  // for later use on a queue.
  EXPECT_TRUE(cache->element(91)) << "an element the main thread could not ask is not stale";
}

// A session in code-server: its editor is a browser's page. The browser
// window that shows the project comes forward, the extension is asked for
// the terminal, and the ring looks in the browser's window.
TEST_F(EditorRaise, ABrowserServedEditorIsReachedThroughTheBrowserWindowThatShowsIt) {
  installExtension(EditorApp::vscode);
  sim::Application chromium;
  chromium.pid = 900;
  chromium.name = "chromium";
  ASSERT_TRUE(desktop->addApplication(chromium).ok());
  sim::Window served;
  served.number = 60;
  served.title = "README.md - proj - code-server - Chromium";
  ASSERT_TRUE(desktop->addWindow(900, served).ok());
  sim::Window mail;
  mail.number = 61;
  mail.title = "Inbox - Mail - Chromium";
  ASSERT_TRUE(desktop->addWindow(900, mail).ok());
  // Puts the mail window in front, so that finding 60 there later can only come from the jump.
  ASSERT_TRUE(desktop->raiseWindow(61).ok());
  scanOnQueue();

  SessionRow row = editorRow(4250, "proj", SessionStatus::needs);
  // In the other tests a row for "proj" raises the editor's own window 91; with this flag the jump
  // looks among the browser's windows instead.
  row.editorInBrowser = true;
  jump(row);
  EXPECT_EQ(frontWindow(), 60u);
  EXPECT_TRUE(opened().empty()) << "no editor of the machine's own is started";
  // The ring gets pid 900, the browser's, while the shell and the editor stay those of the
  // session.
  EXPECT_EQ(ring->calls, (std::vector<std::string>{
                             "arm 4250", "pane pid=900 shell=4250 needs code strict=1 fromJump=1 caption=1 proj/task proj"}));
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4250:1");
  EXPECT_TRUE(log.contains("GP jump: browser wid=60 (its title names code-server and the project) → window raise"));

  // The page closed: the extension alone is asked, nothing else comes forward.
  ASSERT_TRUE(desktop->closeWindow(60).ok());
  // The recorder keeps adding calls, so the first jump's must go before the second is compared.
  ring->calls.clear();
  jump(row);
  // Window 61 is in front because 60 closed, not because the jump raised it.
  EXPECT_EQ(frontWindow(), 61u);
  EXPECT_TRUE(opened().empty());
  // Without a browser window there is no pane to look in, so only the arming is recorded.
  EXPECT_EQ(ring->calls, std::vector<std::string>{"arm 4250"});
  // The counter moved from 1 to 2, which shows that a second request was written although no
  // window was found.
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4250:2");
  EXPECT_TRUE(log.contains("GP jump: no browser window shows code-server → the extension alone"));
}

// Layer 0 stands for an ordinary window; the panel case passes 3 and is passed over despite its
// matching title.
WindowInfo listed(std::uint32_t number, pid_t owner, std::string ownerName, std::string title, int layer = 0) {
  WindowInfo w;
  w.number = number;
  w.ownerPid = owner;
  w.ownerName = std::move(ownerName);
  w.name = std::move(title);
  w.layer = layer;
  return w;
}

TEST(BrowserWindows, TheWindowShowingTheProjectInCodeServerIsChosen) {
  // Folder names from the innermost outwards. Titles that say only "proj" are still found for a
  // session in src, because the second name counts too.
  const std::vector<std::string> proj{"src", "proj"};  // ~/proj/src
  // The kind of match outranks the place in the list. A title with both code-server and the
  // project wins even from behind, as 2 does over 1; next comes the frontmost title with
  // code-server, 5 before 6; last a browser's window that names the project, 8, while the xterm in
  // front of it is skipped. Code-server must stand as a name of its own, so "my-code-server-notes"
  // yields nothing.
  const struct {
    const char* what;
    std::vector<WindowInfo> list;  // front to back
    std::optional<std::uint32_t> chosen;
  } cases[] = {
      {"the code-server window naming the project, behind another code-server window",
       {listed(1, 9, "chromium", "a.c - other - code-server - Chromium"),
        listed(2, 9, "chromium", "main.c - proj - code-server - Chromium")},
       2u},
      {"Firefox's title and its long dash",
       {listed(3, 8, "firefox-esr", "proj - code-server \u2014 Mozilla Firefox")}, 3u},
      {"no code-server window names the project: the front one naming code-server",
       {listed(4, 9, "Chromium-browser", "Inbox"), listed(5, 9, "Chromium-browser", "x - other - code-server"),
        listed(6, 9, "Chromium-browser", "y - more - code-server")},
       5u},
      {"a title without code-server (the user's own title setting): a browser's window naming the project",
       {listed(7, 3, "xterm", "proj"), listed(8, 7, "org.mozilla.firefox", "main.c - proj")}, 8u},
      {"neither a browser nor code-server", {listed(9, 3, "xterm", "~/proj/src")}, std::nullopt},
      {"a name that merely contains code-server", {listed(10, 9, "chromium", "my-code-server-notes")}, std::nullopt},
      {"a panel and an untitled window",
       {listed(11, 9, "chromium", "proj - code-server", 3), listed(12, 9, "chromium", "")}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto found = browserWindowShowing(c.list, proj);
    EXPECT_EQ(found ? std::optional<std::uint32_t>(found->number) : std::nullopt, c.chosen);
  }
  // A known name may be followed by a dash and more, or stand after a dotted prefix, and capitals
  // make no difference.
  for (const char* name : {"chromium", "Chromium-browser", "google-chrome-beta", "firefox", "firefox-esr",
                           "org.mozilla.firefox", "brave-browser", "com.google.Chrome"})
    EXPECT_TRUE(isBrowserName(name)) << name;
  // "chromiumx" goes on without a dash, and "-firefox" has nothing before its dash, so neither
  // passes; an empty name does not either.
  for (const char* name : {"chromiumx", "code", "node", "xterm", "", "-firefox"}) EXPECT_FALSE(isBrowserName(name)) << name;
}

}  // namespace
}  // namespace gp::test
