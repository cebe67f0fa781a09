/*
 * Wraps the wiring in a factory that builds a fresh settings pane on each call, reading the
 * desktop's services at that moment.
 */
#include "app/program/SettingsPaneWiring.h"

#include "app/core/HotKeyStore.h"
#include "app/settingswindow/SettingsPane.h"
#include "platform/system/DesktopServices.h"

namespace gp {

PaneFactory makeSettingsPaneFactory(SettingsPaneWiring wiring) {
  return [w = std::move(wiring)](const PaneLinks& links) -> std::shared_ptr<TabPane> {
    // An unset function and a null result count the same: both lead to the store branch below.
    GlobalHotKeys* hotKeys = w.hotKeys ? w.hotKeys() : nullptr;
    // A key without a modifier is refused with the desktop's alert sound.
    std::function<void()> beep;
    if (w.desktop.beeper) beep = [beeper = w.desktop.beeper] { beeper->beep(); };
    auto pane = std::make_shared<SettingsPane>(
        w.widgets, SettingsPaneServices{w.app, w.deepLink, w.desktop.sounds.get(), w.desktop.accessibility.get(),
                                        w.desktop.workspace.get(), hotKeys, std::move(beep), w.refreshToastHighlights,
                                        w.home, w.desktop.keyNames.get()});
    // Runs before the pane is returned, so its rows have their combinations from the start, one
    // load for each action.
    if (!hotKeys) {
      pane->onRebind = links.rebindHotKey;
      const HotKeyStore store(w.defaults);
      for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, store.load(action));
    }
    return pane;
  };
}

}  // namespace gp
