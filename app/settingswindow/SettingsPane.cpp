#include "app/settingswindow/SettingsPane.h"

#include <algorithm>

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/HotKeyRecorderBinding.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/ScrollSpy.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "platform/ui/Control.h"

namespace gp {
namespace {

// Enables or disables every control in the subtree.
void setControlsEnabled(View& view, bool enabled) {
  if (auto* control = dynamic_cast<Control*>(&view)) control->setEnabled(enabled);
  for (const auto& sub : view.subviews()) setControlsEnabled(*sub, enabled);
}

}  // namespace

SettingsPane::SettingsPane(WidgetContext& ctx, SettingsPaneServices services)
    : ctx_(ctx), services_(std::move(services)), scroll_(std::make_shared<ScrollView>()),
      page_(std::make_shared<SettingsPage>()) {
  setFlipped(true);
  layer()->name = "settingsPane";
  buildUI();
}

SettingsPane::~SettingsPane() {
  // A timer's handle does not end it when dropped.
  permissionTimer_.invalidate();
}

// ---- Hot keys ----

std::shared_ptr<HotKeyRecorderView> SettingsPane::makeRecorder(HotKeyAction action) {
  auto recorder = std::make_shared<HotKeyRecorderView>(
      ctx_, services_.beep, services_.keyNames ? *services_.keyNames : usLayoutKeyNames());
  recorders_[action] = recorder;
  if (services_.hotKeys) {
    hotKeyBindings_.push_back(bindRecorder(recorder, *services_.hotKeys, action));
  } else {
    // The recorder lives inside the pane.
    recorder->setOnChange([this, action](const std::optional<HotKeyCombo>& combo) {
      if (onRebind) onRebind(action, combo);
    });
  }
  return recorder;
}

void SettingsPane::setCombo(HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
  if (auto it = recorders_.find(action); it != recorders_.end()) it->second->setCombo(combo);
}

HotKeyRecorderView* SettingsPane::recorder(HotKeyAction action) const {
  auto it = recorders_.find(action);
  return it == recorders_.end() ? nullptr : it->second.get();
}

// ---- Slots ----

void SettingsPane::fillSlot(SettingsSlot which, std::shared_ptr<SettingsCard> card) {
  slots_.at(which)->fill(std::move(card), [this] {
    page_->setNeedsLayout();
    setNeedsLayout();
  });
  page_->setNeedsLayout();
  setNeedsLayout();
  // A card that joins a gated block follows the master switch at once.
  if (std::find(subordinates_.begin(), subordinates_.end(), slots_.at(which)) != subordinates_.end()) {
    applyHighlightGate(ctx_.settings().highlightsEnabled());
  }
}

void SettingsPane::forEachCard(const std::function<void(SettingsCard&)>& fn) const {
  for (const auto& [which, slot] : slots_) {
    if (SettingsCard* card = slot->card()) fn(*card);
  }
}

// ---- Scrolling ----

double SettingsPane::headerTop(int section) const {
  if (section < 0 || section >= static_cast<int>(sectionHeaders_.size())) return 0;
  const TextBlock& h = *sectionHeaders_[static_cast<std::size_t>(section)];
  return h.convertRectTo(h.bounds(), page_.get()).minY();
}

void SettingsPane::scrollSpy() {
  // A page not laid out yet shows nothing to go by: every header at its top.
  if (suppressSpy_ || sectionHeaders_.empty() || page_->frame().size.height <= 0) return;
  std::vector<double> tops;
  for (int i = 0; i < static_cast<int>(sectionHeaders_.size()); ++i) tops.push_back(headerTop(i));
  const ClipView& clip = scroll_->contentView();
  if (auto active = scrollspy::activeSection(clip.bounds().origin.y, clip.bounds().size.height,
                                             page_->frame().size.height, tops)) {
    bar_->select(*active);
  }
}

void SettingsPane::updateSight() {
  const ClipView& clip = scroll_->contentView();
  for (const auto& [which, slot] : slots_) {
    SettingsCard* card = slot->card();
    if (!card) continue;
    View& view = card->cardView();
    Rect shown;
    if (shown_ && !slot->isHidden()) shown = clip.convertRectTo(clip.bounds(), &view).intersection(view.bounds());
    if (shown.isEmpty()) shown = {};
    auto [it, fresh] = sight_.emplace(which, shown);
    if (!fresh && it->second == shown) continue;
    it->second = shown;
    card->cardSightDidChange(shown);
  }
}

void SettingsPane::scrollToSection(int index) {
  if (index < 0 || index >= static_cast<int>(sectionHeaders_.size())) return;
  ClipView& clip = scroll_->contentView();
  const double target =
      scrollspy::jumpOffset(headerTop(index), clip.bounds().size.height, page_->frame().size.height);
  bar_->select(index);
  suppressSpy_ = true;
  // A jump that replaces a running one keeps the spy quiet until it ends.
  const std::uint64_t jump = ++jumpGeneration_;
  clip.animateBoundsOrigin({0, target}, {kJumpSeconds, TimingFunction::easeInEaseOut()},
                           weak_.bind([jump](SettingsPane& self) {
                             if (self.jumpGeneration_ == jump) self.suppressSpy_ = false;
                           }));
}

void SettingsPane::jumpTo(int section) {
  // A header's place needs the pane's own size, which the window's layout
  // gives it: a pane that has just come into a new window has none yet.
  View* root = this;
  while (root->superview()) root = root->superview();
  root->layoutSubtreeIfNeeded();
  ClipView& clip = scroll_->contentView();
  clip.scrollToPoint(
      {0, scrollspy::jumpOffset(headerTop(section), clip.bounds().size.height, page_->frame().size.height)});
  bar_->select(section);
}

void SettingsPane::showDisplaySection() {
  // The spy also runs on this scroll; the Display pill wins.
  if (sectionHeaders_.size() > 2) jumpTo(2);
}

void SettingsPane::pickTheme(const std::string& id) {
  services_.deepLink.section = 1;
  // The theme change rebuilds the windows, this pane among them: never
  // inside the chooser's own click. The theme in use is not stored again.
  AppSettings& s = ctx_.settings();
  if (s.themeID() == id) return;
  ctx_.loop().async([&s, id] { s.setThemeID(id); });
}

// ---- Highlights ----

void SettingsPane::setHighlightsEnabled(bool on) {
  ctx_.settings().setHighlightsEnabled(on);
  applyHighlightGate(on);
  forEachCard([on](SettingsCard& card) { card.highlightsDidChange(on); });
}

void SettingsPane::applyHighlightGate(bool on) {
  for (const auto& block : subordinates_) {
    block->setAlpha(on ? 1.0 : kDimmedAlpha);
    block->setResponds(on);
    setControlsEnabled(*block, on);
  }
}

// ---- Permissions ----

void SettingsPane::refreshPermissionRows() {
  for (const PermissionRow& row : permissionRows_) row.box->setGranted(row.isGranted());
}

void SettingsPane::startPermissionRefresh() {
  permissionTimer_.invalidate();
  permissionTimer_ = ctx_.loop().addTimer(kPermissionRefreshSeconds, true,
                                          weak_.bind([](SettingsPane& self) { self.refreshPermissionRows(); }));
}

// ---- Coming into view and leaving ----

void SettingsPane::paneDidAppear() {
  shown_ = true;
  forEachCard([](SettingsCard& card) { card.cardDidAppear(); });
  refreshPermissionRows();
  startPermissionRefresh();
  if (auto section = services_.deepLink.take()) {
    if (*section >= 0 && *section < static_cast<int>(sectionHeaders_.size())) jumpTo(*section);
  } else {
    scroll_->contentView().scrollToPoint({0, 0});
    bar_->select(0);
  }
  updateSight();
  if (!settingsObserver_.isActive()) {
    settingsObserver_ = ctx_.settings().notificationCenter().observe(
        std::string(AppSettings::didChange), weak_.bind([](SettingsPane& self, const Notification&) {
          self.forEachCard([](SettingsCard& card) { card.settingsDidChange(); });
        }));
  }
}

void SettingsPane::paneDidDisappear() {
  shown_ = false;
  // A recorder out of sight stops waiting, and the hot keys it held back
  // work again (the window parks or another tab shows).
  for (const auto& entry : recorders_) entry.second->cancelRecording();
  forEachCard([](SettingsCard& card) { card.cardDidDisappear(); });
  updateSight();
  permissionTimer_.invalidate();
  permissionTimer_ = {};
  settingsObserver_.remove();
}

void SettingsPane::layout() {
  View::layout();
  const Size size = bounds().size;
  bar_->setFrame(Rect::make(0, 0, size.width, SettingsSectionBar::kHeight));
  scroll_->setFrame(Rect::make(0, SettingsSectionBar::kHeight, size.width,
                               std::max(0.0, size.height - SettingsSectionBar::kHeight)));
  // Overlay scrollers take no room: the page is as wide as the pane.
  page_->setFrameSize({size.width, page_->contentHeight(size.width)});
  // The pill follows the page as now laid out: the scroll's first size
  // came before the page had one (a pane built anew, as after a language
  // switch), and a new size may leave another header at the top.
  page_->placeBlocks();
  scrollSpy();
  // Cards may have moved into or out of sight: they hear it after this pass.
  if (shown_) {
    ctx_.loop().async(weak_.bind([](SettingsPane& self) { self.updateSight(); }));
  }
}

}  // namespace gp
