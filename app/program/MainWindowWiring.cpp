/*
 * Turns the wiring into a factory that builds a main window controller for the list model it is
 * given.
 */
#include "app/program/MainWindowWiring.h"

#include "app/shell/MainWindowController.h"
#include "app/statswindow/StatsPane.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

MainWindowFactory makeMainWindowFactory(MainWindowWiring wiring) {
  return [w = std::move(wiring)](ListModel& model) -> std::unique_ptr<MainWindowPort> {
    MainWindowPanes panes;
    // Refers to the factory's own `w`, so the factory must stay alive and in place while the
    // window can still ask for its stats pane.
    panes.stats = [&w](const PaneLinks&) -> std::shared_ptr<TabPane> {
      EventsLog* log = w.eventsLog ? w.eventsLog() : nullptr;
      // Without an events log there is no pane; without queues the pane is still made, with a null
      // read queue.
      if (!log) return nullptr;
      std::shared_ptr<SerialQueue> reads = w.queues ? w.queues->makeSerial("stats.read") : nullptr;
      return std::make_shared<StatsPane>(w.widgets, *log, w.eventsLogPath, w.calendar, std::move(reads),
                                         w.giveBackMemory);
    };
    panes.settings = w.settings;
    return std::make_unique<MainWindowController>(
        MainWindowController::Parts{w.widgets, w.app, model, w.history, std::move(panes), w.calendar, w.home, w.lists,
                                    w.giveBackMemory});
  };
}

}  // namespace gp
