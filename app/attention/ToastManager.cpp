/*
 * Keeps at most kMaxShown toasts on screen and lets further ones wait in held_, with a summary
 * card telling how many. show() either displays a request through showNow() or queues it, and
 * shown toasts leave through remove(), which frees the place, promotes waiting ones and restacks
 * the rest. A panel that has left stays in leaving_ until it is off the screen and a further loop
 * turn has passed. Timers and animation callbacks are bound weakly to the manager, and toast
 * timers also to their toast.
 */
#include "app/attention/ToastManager.h"

#include <cerrno>
#include <charconv>

#include "app/attention/ToastCloseButton.h"
#include "app/attention/ToastSlots.h"
#include "platform/ui/StatusBar.h"
#include "app/attention/ToastSurfaceView.h"
#include "app/settings/Localization.h"
#include "app/widgets/LayerWriter.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/Application.h"

namespace gp {
namespace {

constexpr Size kSize{toastslots::kWidth, toastslots::kHeight};

// The last "#"-separated piece of a path as a decimal pid; none when it is
// not one.
std::optional<std::int32_t> trailingPid(const std::string& path) {
  std::string_view rest(path);
  while (!rest.empty() && rest.back() == '#') rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  const std::size_t hash = rest.rfind('#');
  const std::string_view piece = hash == std::string_view::npos ? rest : rest.substr(hash + 1);
  std::int32_t pid = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), pid);
  // Refuses a number that overflows 32 bits as well as one followed by other characters, such as
  // "12ab". A minus sign is accepted, so callers must test for a positive pid themselves.
  if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return pid;
}

}  // namespace

ToastManager::ToastManager(Parts parts) : p_(std::move(parts)) {
  // Installs the real process check when the caller gave none, so retain() can call p_.probe
  // without testing it.
  if (!p_.probe) p_.probe = [](pid_t pid) { return gp::probe(pid); };
}

ToastManager::~ToastManager() {
  for (const auto& toast : toasts_) {
    toast->card->tileRing().stop();
    toast->panel->orderOut();
  }
  if (summary_) summary_->panel->orderOut();
  // These panels may still be sliding out, and the callbacks that would hide them no longer reach
  // a manager that is gone.
  for (const auto& panel : leaving_) panel->orderOut();
}

std::optional<Rect> ToastManager::visibleFrame() const {
  auto screen = p_.app.mainScreen();
  if (!screen) return std::nullopt;
  // Clear of the capsule where it stands in a window of its own.
  return toastslots::roomBelow(screen->visibleFrame(), p_.app.statusBar().framesOnScreen());
}

std::shared_ptr<Toast> ToastManager::find(const std::string& path) const {
  for (const auto& toast : toasts_) {
    if (toast->path == path) return toast;
  }
  return nullptr;
}

// Runs fn on this very toast object after the delay. The timer holds the toast weakly, so it
// neither keeps a removed toast alive nor acts on a newer one with the same path.
void ToastManager::later(double seconds, const std::shared_ptr<Toast>& toast,
                         std::function<void(ToastManager&, const std::shared_ptr<Toast>&)> fn) {
  std::weak_ptr<Toast> weakToast = toast;
  p_.widgets.loop().after(seconds, weak_.bind([weakToast, fn = std::move(fn)](ToastManager& manager) {
    if (auto held = weakToast.lock()) fn(manager, held);
  }));
}

std::shared_ptr<Panel> ToastManager::makePanel() const {
  auto panel = std::make_shared<Panel>(p_.app, Rect{{0, 0}, kSize},
                                       windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  panel->setFloatingPanel(true);
  panel->setLevel(windowlevel::kStatusBar);
  // The window itself is clear and not opaque, so nothing is painted outside the card's rounded
  // corners.
  panel->setBackgroundColor(DynamicColor::fixed(Color::clear()));
  panel->setOpaque(false);
  panel->setHasShadow(true);
  panel->setHidesOnDeactivate(false);
  panel->setCollectionBehavior(collection::kCanJoinAllSpaces | collection::kStationary |
                               collection::kFullScreenAuxiliary);
  return panel;
}

std::vector<std::string> ToastManager::heldPaths() const {
  std::vector<std::string> out;
  for (const Held& h : held_) out.push_back(h.request.path);
  return out;
}

// Tells whether anything was dropped but leaves the summary alone; the caller must see to it that
// updateSummary() runs afterwards.
bool ToastManager::dropHeld(const std::function<bool(const Held&)>& drop) {
  const std::size_t before = held_.size();
  std::erase_if(held_, drop);
  return held_.size() != before;
}

// A request replaces an earlier one with the same path, whether waiting or shown. Removing the
// shown one promotes the oldest waiting request, so the place may be taken again before the test
// below: with all places full, X shown and A waiting, a new X makes A appear and X wait.
void ToastManager::show(const ToastRequest& request, std::function<void()> onClick) {
  // Only quiets the log: a request that was already waiting is not reported as held again, though
  // it does move to the back.
  const bool wasHeld = dropHeld([&](const Held& h) { return h.request.path == request.path; });
  if (auto old = find(request.path)) remove(old);
  if (toasts_.size() >= kMaxShown || !held_.empty()) {
    // No place: it waits behind the others, in order.
    held_.push_back(Held{request, std::move(onClick)});
    // The list is bounded by giving up its oldest entry, not the new one.
    if (held_.size() > kMaxHeld) {
      if (p_.log) p_.log->log("GP toast:", "too many waiting, letting go of " + held_.front().request.path);
      held_.pop_front();
    }
    if (p_.log && !wasHeld) p_.log->log("GP toast:", "held " + request.path);
    // Also brings the summary's number up to date, even when no place is free.
    promoteHeld();
    return;
  }
  showNow(request, std::move(onClick));
  // held_ is empty here, so this takes down a summary left over from an entry dropped above.
  updateSummary();
}

// Puts the request on screen without checking for room or for a toast with the same path; show()
// and promoteHeld() do that first.
void ToastManager::showNow(const ToastRequest& request, std::function<void()> onClick) {
  auto panel = makePanel();

  const bool sticky = request.status == SessionStatus::needs;
  auto card = std::make_shared<ToastCard>(p_.widgets, request, sticky, p_.ringMaker);
  const std::string path = request.path;
  // The caller's handler runs first and may end the manager, hence the weak test after it. A
  // waiting toast then turns to "checking" and stays, while a passing one leaves.
  card->surface().onClick = [weak = weak_.weakPtr(), path, sticky, onClick = std::move(onClick)] {
    if (onClick) onClick();
    if (!weak) return;
    if (sticky) {
      weak->check(path);
    } else {
      weak->dismiss(path);
    }
  };
  if (ToastCloseButton* close = card->closeButton()) {
    close->onClose = weak_.bind([path](ToastManager& manager) { manager.forceDismiss(path); });
  }
  panel->setContentView(card);
  // Its first ring pass starts in the display pass, once the card is laid out.
  card->tileRing().configure(request.status);

  auto toast = std::make_shared<Toast>(Toast{panel, path, card, sticky});
  // Must come before the slots are computed, so that their number includes the new toast. With
  // three toasts, the loop below moves the first two to their slots and the last slot is the new
  // one's.
  toasts_.push_back(toast);
  if (p_.log) p_.log->log("GP toast:", std::string(statusWord(request.status)) + " " + path);

  const std::optional<Rect> frame = visibleFrame();
  const std::vector<Point> slots = toastslots::restingOrigins(frame, toasts_.size());
  const Point target = slots.empty() ? Point{0, 0} : slots.back();
  for (std::size_t i = 0; i + 1 < toasts_.size() && i < slots.size(); ++i) {
    toasts_[i]->panel->animateFrame(Rect{slots[i], kSize}, {kRestack, TimingFunction::standard()});
  }
  // The window is placed beyond the screen's edge at its final height, and made transparent,
  // before it is ordered front; otherwise it would flash up at a wrong place ahead of the slide.
  panel->setFrame(Rect{{toastslots::offscreenX(frame, target.x), target.y}, kSize});
  panel->setAlphaValue(0);
  panel->orderFrontRegardless();
  panel->animateFrame(Rect{target, kSize}, {kSlideIn, TimingFunction::easeOut()});
  panel->animateAlpha(1, {kSlideIn, TimingFunction::easeOut()});

  // A passing toast leaves after its stay: this very toast, not whichever
  // holds its path by then.
  if (!sticky) later(kLifetime, toast, [](ToastManager& m, const std::shared_ptr<Toast>& t) { m.dismissToast(t); });
}

void ToastManager::showStatus(Toast& toast, SessionStatus status) { toast.card->showStatus(status); }

void ToastManager::check(const std::string& path) {
  auto toast = find(path);
  // A repeated click changes nothing, so the ring does not start over, and a toast already showing
  // "done" is not turned back.
  if (!toast || toast->resolving || toast->checking) return;
  toast->checking = true;
  showStatus(*toast, SessionStatus::checking);
}

void ToastManager::uncheck(const std::string& path) {
  auto toast = find(path);
  // Only undoes a check(); a toast resolved in the meantime keeps "done".
  if (!toast || !toast->checking || toast->resolving) return;
  toast->checking = false;
  showStatus(*toast, SessionStatus::needs);
}

void ToastManager::resolve(const std::string& path) {
  // A held one has nothing to show: its session moved on before it had a place.
  if (dropHeld([&](const Held& h) { return h.request.path == path; })) updateSummary();
  auto toast = find(path);
  if (!toast || toast->resolving) return;
  // From here on check(), uncheck(), dismiss() and a second resolve() leave this toast alone, so
  // "done" stays visible until the timer below removes it. forceDismiss() can still take it away
  // earlier.
  toast->resolving = true;
  if (ToastCloseButton* close = toast->card->closeButton()) {
    {
      // The fade is written in a scope of its own, and the view's alpha follows once the writer is
      // gone. With alpha 0 the button's hitTest() no longer takes clicks.
      LayerWriter writer(p_.widgets.transactions(), kCloseFade);
      writer.set(close->layer(), keypath::kOpacity, 0.0);
    }
    close->setAlpha(0);
  }
  showStatus(*toast, SessionStatus::done);
  later(kResolveDelay, toast, [](ToastManager& m, const std::shared_ptr<Toast>& t) { m.remove(t); });
}

void ToastManager::dismiss(const std::string& path) {
  if (dropHeld([&](const Held& h) { return h.request.path == path; })) updateSummary();
  if (auto toast = find(path)) dismissToast(toast);
}

void ToastManager::dismissToast(const std::shared_ptr<Toast>& toast) {
  // A resolving toast is left to the timer that resolve() started.
  if (!toast->resolving) remove(toast);
}

// Unlike dismiss(), this also removes a toast that is resolving. The timer still pending then has
// no effect, as the toast is gone or remove() no longer finds it.
void ToastManager::forceDismiss(const std::string& path) {
  if (dropHeld([&](const Held& h) { return h.request.path == path; })) updateSummary();
  if (auto toast = find(path)) remove(toast);
}

// Clears the passing toasts of one shell and keeps those that need the user. The "#" belongs to
// the suffix so that pid 12 does not match a path ending in "#112". Waiting requests are dropped
// first, or removing a shown toast could promote one of the same shell.
void ToastManager::dismissForShell(std::int32_t shellPid) {
  const std::string suffix = "#" + std::to_string(shellPid);
  const bool dropped = dropHeld([&](const Held& h) {
    return h.request.status != SessionStatus::needs && h.request.path.ends_with(suffix);
  });
  if (dropped) updateSummary();
  // Iterates over a copy, because remove() erases from toasts_ and may append promoted toasts to
  // it.
  const auto snapshot = toasts_;
  for (const auto& toast : snapshot) {
    if (!toast->sticky && toast->path.ends_with(suffix)) dismissToast(toast);
  }
}

// Drops requests and toasts whose process no longer exists, sticky ones included. Only ESRCH, "no
// such process", counts as gone; another error, such as a lack of permission, keeps the toast, and
// so does a path without a pid.
void ToastManager::retain() {
  const bool dropped = dropHeld([&](const Held& h) {
    const auto pid = trailingPid(h.request.path);
    return pid && *pid > 0 && p_.probe(*pid) == ESRCH;
  });
  if (dropped) updateSummary();
  const auto snapshot = toasts_;
  for (const auto& toast : snapshot) {
    const auto pid = trailingPid(toast->path);
    // 0 and negative numbers name process groups, not a session's shell.
    if (!pid || *pid <= 0) continue;
    if (p_.probe(*pid) == ESRCH) dismissToast(toast);
  }
}

void ToastManager::refreshHighlights() {
  for (const auto& toast : toasts_) toast->card->tileRing().refresh();
}

void ToastManager::remove(const std::shared_ptr<Toast>& toast) {
  auto it = std::find(toasts_.begin(), toasts_.end(), toast);
  // A toast can be removed by a click, a timer or retain(); whichever comes second ends here.
  if (it == toasts_.end()) return;
  toast->card->tileRing().stop();
  toasts_.erase(it);
  if (p_.log) p_.log->log("GP toast:", "gone " + toast->path);

  const std::shared_ptr<Panel> panel = toast->panel;
  // Keeps the window alive through its slide-out. The callbacks below carry a bare pointer to it
  // and rely on this entry, which the last of them erases.
  leaving_.push_back(panel);
  const Rect from = panel->frame();
  // Only x changes, so the toast leaves sideways at its own height.
  const Rect to{{toastslots::offscreenX(visibleFrame(), from.minX()), from.minY()}, kSize};
  Panel* raw = panel.get();
  panel->animateAlpha(0, {kSlideOut, TimingFunction::easeIn()});
  panel->animateFrame(to, {kSlideOut, TimingFunction::easeIn()}, weak_.bind([raw](ToastManager& manager) {
    raw->orderOut();
    // Let go of the window on the next turn, not inside its own animation.
    manager.p_.widgets.loop().async(manager.weak_.bind([raw](ToastManager& m) {
      std::erase_if(m.leaving_, [raw](const auto& p) { return p.get() == raw; });
      m.giveBackMemorySoon();
    }));
  }));
  // The toast is already erased, so its place is free. Restacking comes last and gives the
  // remaining and the promoted toasts their slots in one go.
  promoteHeld();
  restack();
}

// Fills free places in order of arrival. The entry leaves held_ before it is shown, so the summary
// counts just those still waiting: with two free places and five waiting, two appear and the card
// says 3.
void ToastManager::promoteHeld() {
  while (toasts_.size() < kMaxShown && !held_.empty()) {
    Held next = std::move(held_.front());
    held_.pop_front();
    showNow(next.request, std::move(next.onClick));
  }
  updateSummary();
}

// Brings the summary card in line with held_: taken down when nothing waits, otherwise showing the
// count and the icon of the latest request. The card is kept outside toasts_, so it takes up no
// toast's place and find() does not return it.
void ToastManager::updateSummary() {
  if (held_.empty()) {
    if (summary_) {
      summary_->panel->orderOut();
      leaving_.push_back(summary_->panel);
      Panel* raw = summary_->panel.get();
      // Let go of the window on the next turn, as a toast that left.
      p_.widgets.loop().async(weak_.bind([raw](ToastManager& m) {
        std::erase_if(m.leaving_, [raw](const auto& p) { return p.get() == raw; });
      }));
      summary_.reset();
      summaryCount_ = 0;
    }
    return;
  }
  // With the same count the card stays, since a new one would start its ring over.
  if (summary_ && summaryCount_ == held_.size()) return;
  summaryCount_ = held_.size();
  ToastRequest request;
  const std::string n = std::to_string(summaryCount_);
  request.title = L("另有 " + n + " 个", "+" + n + " more");
  request.icon = held_.back().request.icon;
  request.status = SessionStatus::needs;
  auto card = std::make_shared<ToastCard>(p_.widgets, request, false, TileRingMaker{});
  const std::optional<Rect> frame = visibleFrame();
  // Asks for one slot more than toasts can fill and takes the last, so the summary stands beyond
  // the toasts even when all places are taken.
  const std::vector<Point> slots = toastslots::restingOrigins(frame, kMaxShown + 1);
  const Point at = slots.empty() ? Point{0, 0} : slots.back();
  // The window is made and placed once; later counts only swap the card inside it.
  if (!summary_) {
    summary_ = std::make_shared<Toast>(Toast{makePanel(), "", card, true});
    summary_->panel->setFrame(Rect{at, kSize});
    summary_->panel->orderFrontRegardless();
  }
  summary_->card = card;
  summary_->panel->setContentView(card);
  card->tileRing().configure(SessionStatus::needs);
}

// Merges requests: if three toasts leave within the delay, the memory is given back once, counted
// from the first.
void ToastManager::giveBackMemorySoon() {
  if (!p_.giveBackMemory || giveBackPending_) return;
  giveBackPending_ = true;
  p_.widgets.loop().after(kGiveBackDelay, weak_.bind([](ToastManager& manager) {
    // Cleared before the call, so that a request made during it can schedule the next round.
    manager.giveBackPending_ = false;
    manager.p_.giveBackMemory();
  }));
}

// Slides the toasts to the slots for their present number, in the order of toasts_. The loop runs
// over the slots, so without any slot the panels stay where they are.
void ToastManager::restack() {
  const std::vector<Point> slots = toastslots::restingOrigins(visibleFrame(), toasts_.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    toasts_[i]->panel->animateFrame(Rect{slots[i], kSize}, {kRestack, TimingFunction::standard()});
  }
}

}  // namespace gp
