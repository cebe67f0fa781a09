// Draws the installer window into PNGs, light and dark, in the states a user
// meets it: before an install, during one, after it (all set, and incomplete
// where a plain file stands in the hooks folder's place), already installed,
// and uninstalled.
// Every step really runs, against a temporary root and a small payload made
// for the occasion (or the payload of a build or an install).
//
//   installer-pictures [--zh] [--prefix DIR] OUTDIR
//
// DIR holds bin/glimmerpod and share/glimmerpod (for instance build/, or
// the prefix of an install). Writes
// OUTDIR/installer-<state>-<light|dark>.png and lists them.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "installer/InstallerCore.h"
#include "installer/window/InstallerIcon.h"
#include "installer/window/InstallerWindowController.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ScriptedUser.h"

namespace {

using namespace gp::installer;

int usage() {
  std::fprintf(stderr, "usage: installer-pictures [--zh] [--prefix DIR] OUTDIR\n");
  return 2;
}

// The news of an install, kept until the picture before it has been taken.
class HeldNews final : public gp::TaskQueue {
 public:
  void async(std::function<void()> fn) override { news_.push_back(std::move(fn)); }
  void after(double, std::function<void()> fn) override { news_.push_back(std::move(fn)); }
  bool deliverOne() {
    if (news_.empty()) return false;
    auto fn = std::move(news_.front());
    news_.pop_front();
    fn();
    return true;
  }

 private:
  std::deque<std::function<void()>> news_;
};

class NoQuitter final : public AppQuitter {
 public:
  void quitRunningApp(const std::string&) override {}
};

class NoLauncher final : public AppLauncher {
 public:
  gp::Expected<void> open(const std::string&) override { return {}; }
};

bool writeFile(const std::string& path, const std::string& text) {
  auto slash = path.find_last_of('/');
  return gp::files::makeDirs(path.substr(0, slash)).ok() && gp::files::writeAtomic(path, text).ok();
}

// The app's program, its hook scripts and the editor extension.
bool makePayload(const std::string& prefix) {
  const std::string share = prefix + "/share/glimmerpod";
  return writeFile(prefix + "/bin/glimmerpod", "#!/bin/sh\n") &&
         writeFile(share + "/hooks/glimmerpod-status.sh", "#!/bin/sh\n") &&
         writeFile(share + "/hooks/glimmerpod-usage.py", "#\n") &&
         writeFile(share + "/vscode-extension/package.json", "{\"version\": \"1.0.0\"}") &&
         writeFile(share + "/vscode-extension/extension.js", "//\n");
}

struct Session {
  Session(const ILang& lang, const InstallPaths& paths, const Payload& payload, gp::Appearance appearance)
      : core(std::make_shared<InstallerCore>(paths, payload, lang, quitter)) {
    app.setUser(&user);
    app.setApplicationIconImage(installerIconImage());
    app.setAppearance(appearance);
    controller = InstallerWindowController::create({app, core, lang, *work, news, launcher});
    controller->show();
    loop.runUntilIdle();
  }
  void press(const std::string& id) {
    gp::View* v = controller->window().contentView()->viewWithIdentifier(id);
    if (!v) return;
    gp::Rect r = v->convertRectToScreen(v->bounds());
    presenter.click({r.midX(), r.midY()});
    loop.runUntilIdle();
  }
  bool picture(const std::string& path) {
    presenter.moveMouse({1, 1});  // no hover in the picture
    loop.advance(0.4);            // slides end; the spinner stands part-way round
    auto written = presenter.writeWindowPng(controller->window(), path);
    if (!written) std::fprintf(stderr, "installer-pictures: %s\n", written.error().message.c_str());
    else std::printf("%s\n", path.c_str());
    return written.ok();
  }

  NoQuitter quitter;
  NoLauncher launcher;
  gp::ManualScheduler loop;
  gp::MemoryWindowServer server;
  gp::Application app{gp::ApplicationServices{&loop, &loop.mediaClock(), &server}};
  gp::Presenter presenter{app};
  gp::ScriptedUser user;
  std::shared_ptr<gp::SerialQueue> work = loop.makeSerial("install");
  HeldNews news;
  std::shared_ptr<InstallerCore> core;
  std::shared_ptr<InstallerWindowController> controller;
};

}  // namespace

int main(int argc, char** argv) {
  bool zh = false;
  std::string prefix, out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--zh") {
      zh = true;
    } else if (arg == "--prefix" && i + 1 < argc) {
      prefix = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
      out = arg;
    } else {
      return usage();
    }
  }
  if (out.empty()) return usage();
  if (!gp::files::makeDirs(out).ok()) {
    std::fprintf(stderr, "installer-pictures: cannot make %s\n", out.c_str());
    return 1;
  }
  std::string scratch = "/tmp/installer-pictures-XXXXXX";
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && *tmpdir) scratch = std::string(tmpdir) + "/installer-pictures-XXXXXX";
  if (!::mkdtemp(scratch.data())) return 1;
  if (prefix.empty()) {
    prefix = scratch + "/prefix";
    if (!makePayload(prefix)) return 1;
  }
  const Payload payload = Payload::fromPrefix(prefix);
  const ILang lang(zh);

  bool ok = true;
  for (gp::Appearance appearance : {gp::Appearance::Light, gp::Appearance::Dark}) {
    const std::string look = appearance == gp::Appearance::Dark ? "dark" : "light";
    auto name = [&](const char* state) { return out + "/installer-" + state + "-" + look + ".png"; };
    const std::string root = scratch + "/root-" + look;
    InstallPaths paths{root + "/Applications", root + "/home", false};
    (void)gp::files::makeDirs(paths.home + "/.vscode");
    {
      Session s(lang, paths, payload, appearance);
      ok &= s.picture(name("fresh"));
      s.press("primary");
      s.news.deliverOne();  // the app step starts
      s.news.deliverOne();  // the hooks step starts
      s.loop.runUntilIdle();
      ok &= s.picture(name("installing"));
      while (s.news.deliverOne()) s.loop.runUntilIdle();
      ok &= s.picture(name("allset"));
    }
    {
      Session s(lang, paths, payload, appearance);
      ok &= s.picture(name("installed"));
      s.user.willPressAlertButton(0);
      s.press("uninstall");
      ok &= s.picture(name("uninstalled"));
    }
    {
      // A file where the hooks folder goes: the hooks step cannot write its
      // scripts, whoever runs this (an unreadable settings file is backed up
      // and rebuilt, so it no longer stops an install).
      (void)gp::files::removeTree(paths.hooksDir());
      (void)writeFile(paths.hooksDir(), "not a folder\n");
      Session s(lang, paths, payload, appearance);
      s.press("primary");
      while (s.news.deliverOne()) s.loop.runUntilIdle();
      ok &= s.picture(name("incomplete"));
    }
  }
  (void)gp::files::removeTree(scratch);
  return ok ? 0 : 1;
}
