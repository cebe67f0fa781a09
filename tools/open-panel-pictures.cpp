// Renders the open panel's chooser over a small made-up folder tree, light
// and dark: choosing a folder (a folder selected), choosing a picture among
// other files (the others greyed, a link shown), a folder that cannot be
// read (the error line), and the path field being edited (its text
// selected by a triple click, then part of it by Shift-Left). The tree is made in a temporary folder and removed.
//
//   open-panel-pictures [output-dir]   (default: the current folder)
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderListView.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/OpenPanelView.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/Window.h"

using namespace gp;
namespace fs = std::filesystem;

namespace {

fs::path makeTree() {
  std::string tmpl = (fs::temp_directory_path() / "open-panel-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return {};
  fs::path root(tmpl);
  for (const char* d : {"Projects/glimmer", "Projects/Notes", "Projects/archive", "Projects/.cache", "Projects/locked"})
    fs::create_directories(root / d);
  for (const char* f : {"Projects/logo.png", "Projects/Photo.JPG", "Projects/readme.md", "Projects/build.log",
                        "Projects/.hidden.png", "Projects/zebra.jpeg"})
    std::ofstream(root / f) << "x";
  fs::create_symlink(root / "Projects/glimmer", root / "Projects/current");
  ::chmod((root / "Projects/locked").c_str(), 0);
  return root;
}

struct Shot {
  const char* name;
  bool folders;
  const char* select;  // the row to click, by name
  const char* enter;   // a folder to open first
  bool editsPath = false;  // selects all of the path field, then gives back its last four characters
};

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  fs::path root = makeTree();
  if (root.empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  const Shot shots[] = {
      {"folders", true, "Notes", nullptr},
      {"pictures", false, "logo.png", nullptr},
      {"unreadable", true, nullptr, "locked"},
      {"editing", true, "Notes", nullptr, true},
  };
  int status = 0;
  for (Appearance appearance : {Appearance::Light, Appearance::Dark}) {
    for (const Shot& shot : shots) {
      ManualScheduler loop;
      MemoryWindowServer server;
      Application app{{&loop, &loop.mediaClock(), &server}};
      Presenter presenter{app};
      OpenPanel panel(app);
      panel.canChooseFiles = !shot.folders;
      panel.canChooseDirectories = shot.folders;
      if (!shot.folders) panel.allowedFileTypes = {"png", "jpg", "jpeg"};
      panel.prompt = shot.folders ? "Add" : "Use";
      panel.message = shot.folders ? "Choose a folder to add to Recent" : "Choose an image for this project's icon";
      panel.directory = (root / "Projects").string();
      panel.home = root.string();
      // Permissions do not stop the superuser: "locked" refuses as it would anyone else.
      panel.folderReader = [locked = (root / "Projects/locked").string()](const std::string& folder,
                                                                          const ChooserRules& rules)
          -> Expected<std::vector<FolderEntry>> {
        if (folder == locked) return Error{"cannot list " + folder, EACCES};
        return readFolderEntries(folder, rules);
      };
      panel.begin(nullptr);
      Window& window = *panel.window();
      window.setAppearance(appearance);
      auto& view = dynamic_cast<OpenPanelView&>(*window.contentView());
      loop.runUntilIdle();
      auto clickRow = [&](const char* name) {
        const auto& entries = view.browser().entries();
        for (size_t i = 0; i < entries.size(); ++i)
          if (entries[i].name == name) {
            Rect r = view.list().convertRectTo(view.list().rowRect(i), nullptr);
            presenter.click(window.convertRectToScreen(r).center(), MouseButton::Left, shot.enter ? 2 : 1);
          }
      };
      if (shot.enter) clickRow(shot.enter);
      if (shot.select) clickRow(shot.select);
      if (shot.editsPath) {
        SearchField& field = view.pathField();
        const Point middle = window.convertRectToScreen(field.convertRectTo(field.bounds(), nullptr)).center();
        presenter.click(middle, MouseButton::Left, 1);
        presenter.click(middle, MouseButton::Left, 3);
        for (int i = 0; i < 4; ++i) field.moveLeft(true);
      }
      loop.runUntilIdle();
      std::string path = out + "/open-panel-" + shot.name + (appearance == Appearance::Dark ? "-dark" : "-light") + ".png";
      if (auto r = presenter.writeWindowPng(window, path); !r) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), r.error().message.c_str());
        status = 1;
      } else {
        std::printf("%s\n", path.c_str());
      }
      panel.cancel();
      loop.runUntilIdle();
    }
  }
  ::chmod((root / "Projects/locked").c_str(), 0700);
  fs::remove_all(root);
  return status;
}
