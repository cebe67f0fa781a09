#pragma once
// The installer window on an in-memory desktop: a manual scheduler (virtual
// time; the install's work queue runs on its timeline), an in-memory window
// server, the application with a presenter and a scripted user, and an
// installer engine over a temporary root with a fake payload. A test may
// hold the results queue to watch the window between two progress calls.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/window/InstallerWindowController.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ScriptedUser.h"

namespace gp::installer::testing {

// Keeps what is posted until the test lets it run, one task at a time.
class HeldQueue final : public TaskQueue {
 public:
  void async(std::function<void()> fn) override { tasks_.push_back(std::move(fn)); }
  void after(double, std::function<void()> fn) override { tasks_.push_back(std::move(fn)); }
  size_t size() const { return tasks_.size(); }
  bool runNext() {
    if (tasks_.empty()) return false;
    auto fn = std::move(tasks_.front());
    tasks_.pop_front();
    fn();
    return true;
  }

 private:
  std::deque<std::function<void()>> tasks_;
};

class RecordingLauncher final : public AppLauncher {
 public:
  Expected<void> open(const std::string& program) override {
    opened.push_back(program);
    return {};
  }
  std::vector<std::string> opened;
};

class InstallerWindowFixture : public ::testing::Test {
 protected:
  InstallerWindowFixture() : payload(makePayload(tmp / "prefix")) {
    app.setUser(&user);
    paths = InstallPaths{tmp / "root/Applications", tmp / "root/home", false};
    EXPECT_TRUE(files::makeDirs(paths.home).ok());
  }

  // Builds the window for what is on disk now and shows it.
  void open(bool zh = false, bool holdResults = false) {
    lang = ILang(zh);
    core = std::make_shared<InstallerCore>(paths, Payload::fromPrefix(payload.prefix), lang, quitter);
    TaskQueue& results = holdResults ? static_cast<TaskQueue&>(held) : loop.mainQueue();
    controller = InstallerWindowController::create({app, core, lang, *work, results, launcher});
    controller->show();
    settle();
  }
  void settle() { loop.runUntilIdle(); }

  View& view(const std::string& id) {
    View* v = controller->window().contentView()->viewWithIdentifier(id);
    if (!v) ADD_FAILURE() << "no view " << id;
    return v ? *v : *controller->window().contentView();
  }
  std::string text(const std::string& id) {
    auto* label = dynamic_cast<Label*>(&view(id));
    return label ? label->text() : "<not a label>";
  }
  CapabilityCard& card(InstallStep step) {
    return dynamic_cast<CapabilityCard&>(view(InstallerContent::cardIdentifier(step)));
  }
  PillButton& primary() { return dynamic_cast<PillButton&>(view("primary")); }
  ProgressBar& progress() { return dynamic_cast<ProgressBar&>(view("progress")); }
  bool shown(const std::string& id) { return !view(id).isHiddenOrHasHiddenAncestor(); }
  std::vector<std::string> statuses() {
    return {card(InstallStep::app).status(), card(InstallStep::hooks).status(),
            card(InstallStep::extensions).status()};
  }
  std::vector<CardState> states() {
    return {card(InstallStep::app).state(), card(InstallStep::hooks).state(),
            card(InstallStep::extensions).state()};
  }
  // A press and release in the middle of the view, as the user makes it.
  void click(const std::string& id) {
    View& v = view(id);
    Rect r = v.convertRectToScreen(v.bounds());
    presenter.click({r.midX(), r.midY()});
  }
  std::string home(const std::string& rel) const { return paths.home + "/" + rel; }

  TempDir tmp;
  FakePayload payload;
  InstallPaths paths;
  CountingQuitter quitter;
  RecordingLauncher launcher;

  ManualScheduler loop;
  MemoryWindowServer server;
  Application app{ApplicationServices{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  ScriptedUser user;
  std::shared_ptr<SerialQueue> work = loop.makeSerial("install");
  HeldQueue held;

  ILang lang{false};
  std::shared_ptr<InstallerCore> core;
  std::shared_ptr<InstallerWindowController> controller;  // goes before the application
};

}  // namespace gp::installer::testing
