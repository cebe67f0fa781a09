// The open panel's chooser over a large folder: reading 5,000 entries
// (names, kinds, links, sorting) and opening the panel until its first frame
// is drawn (the list draws only the rows in sight).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderEntries.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

namespace fs = std::filesystem;

// A folder of `count` entries: a tenth folders, a tenth pictures, some links.
struct BigFolder {
  explicit BigFolder(int count) {
    path = fs::temp_directory_path() / ("gp-bench-folder-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    for (int i = 0; i < count; ++i) {
      std::string name = (i % 2 ? "File " : "file ") + std::to_string(i);
      if (i % 10 == 0)
        fs::create_directory(path / ("Folder " + std::to_string(i)));
      else if (i % 10 == 1)
        std::ofstream(path / (name + ".png")) << "x";
      else if (i % 50 == 2)
        fs::create_symlink(path / "Folder 0", path / ("link " + std::to_string(i)));
      else
        std::ofstream(path / (name + ".txt")) << "x";
    }
  }
  ~BigFolder() { fs::remove_all(path); }
  fs::path path;
};

void BM_ReadFolderEntries(benchmark::State& state) {
  BigFolder folder(static_cast<int>(state.range(0)));
  const ChooserRules rules{true, false, {"png", "jpg"}};
  for (auto _ : state) {
    auto entries = readFolderEntries(folder.path.string(), rules);
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_ReadFolderEntries)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_OpenPanelFirstFrame(benchmark::State& state) {
  BigFolder folder(static_cast<int>(state.range(0)));
  ManualScheduler loop;
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  for (auto _ : state) {
    OpenPanel panel(app);
    panel.allowedFileTypes = {"png"};
    panel.directory = folder.path.string();
    panel.begin(nullptr);
    Image frame = presenter.renderWindow(*panel.window());
    benchmark::DoNotOptimize(frame);
    panel.cancel();
    loop.runUntilIdle();
  }
}
BENCHMARK(BM_OpenPanelFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp
BENCHMARK_MAIN();
