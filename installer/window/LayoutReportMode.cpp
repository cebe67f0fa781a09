/*
 * Builds the installer window on an in-memory window server, takes its layout text and writes it
 * to the given stream. The loop, application, queue and launcher are locals declared before the
 * controller, because the controller is handed references to them.
 */
#include "installer/window/LayoutReportMode.h"

#include "installer/window/InstallerIcon.h"
#include "installer/window/InstallerWindowController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/ui/MemoryWindowServer.h"

namespace gp::installer {

namespace {

// Never asked: the report mode shows no button to press.
class NoLauncher final : public AppLauncher {
 public:
  Expected<void> open(const std::string&) override { return makeError("no launching in the layout report"); }
};

}  // namespace

int printLayoutReport(std::shared_ptr<InstallerCore> core, const ILang& lang, std::FILE* out) {
  SystemClock clock;
  RunLoop loop(clock.media());
  MemoryWindowServer server;
  Application app({&loop, &clock.media(), &server});
  app.setMayActivate(false);
  app.setApplicationIconImage(installerIconImage());
  MainQueue main(loop);
  NoLauncher launcher;
  std::string report;
  {
    // One queue fills both the work and the main slot, as no install is started here. The inner
    // scope gives up this reference before the text is written.
    auto controller = InstallerWindowController::create({app, std::move(core), lang, main, main, launcher});
    report = controller->layoutReport();
  }
  std::fputs((report + "\n").c_str(), out);
  std::fflush(out);
  return 0;
}

}  // namespace gp::installer
