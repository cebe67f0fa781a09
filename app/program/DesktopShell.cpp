/*
 * Draws the session rows as a capsule image on a status item and leaves the remaining shell state
 * to an inner headless shell. Published rows and spinner steps both end in updateButton, which
 * updates the inner shell first and then draws with its spinner index.
 */
#include "app/program/DesktopShell.h"

#include "app/core/PublishedSessions.h"
#include "app/shell/StatusCapsule.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"

namespace gp {

DesktopShell::DesktopShell(Application& app, const AppSettings& settings, const PublishedSessions& sessions,
                           std::function<void()> onOpen)
    : app_(app), settings_(settings), sessions_(sessions), headless_(sessions, std::move(onOpen)) {}

DesktopShell::~DesktopShell() = default;

void DesktopShell::install() {
  headless_.install();
  item_ = app_.statusBar().statusItem(StatusItem::kVariableLength);
  StatusBarButton* button = item_->button();
  button->setTitle("…");
  button->sendActionOn(maskOf({EventType::LeftMouseUp, EventType::RightMouseUp}));
  button->setAction([this](StatusBarButton&) { togglePopover(); });
}

void DesktopShell::updateButton(const std::vector<SessionRow>& rows) {
  headless_.updateButton(rows);
  // Before install() there is no status item, so only the headless shell takes the rows.
  if (!item_) return;
  StatusBarButton* button = item_->button();
  auto image = renderCapsule(menuSegments(rows, settings_), headless_.spinnerIndex(), button->effectiveAppearance(),
                             2);
  button->setImage(std::make_shared<const Image>(std::move(image)));
  button->setTitle("");
}

void DesktopShell::tick() {
  // Redraws only when the tick moved the spinner, so an idle capsule costs no new image.
  int64_t before = headless_.spinnerIndex();
  headless_.tick();
  if (headless_.spinnerIndex() != before) updateButton(sessions_.rows());
}

}  // namespace gp
