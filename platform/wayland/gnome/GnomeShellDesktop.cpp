/*
 * Follows the owner of one bus name and passes the window lists it sends to the feed. A new owner
 * goes through ownerIs, an asynchronous process lookup and ownerRunsAs; only a match with the
 * Shell's process sets owner_ and starts a full read. The rest depends on owner_: change signals
 * from other senders are dropped, and commands do nothing while it is empty. claimant_ lets a late
 * process answer be told from a current one.
 */
#include "platform/wayland/gnome/GnomeShellDesktop.h"

#include <cerrno>

#include "platform/dbus/BusDaemon.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemLog.h"
#include "platform/wayland/gnome/ShellExtensionState.h"

namespace gp::wayland {
Expected<std::shared_ptr<GnomeShellDesktop>> GnomeShellDesktop::start(MainLoop& loop, dbus::SessionBus& bus,
                                                                      GnomeShellDesktopOptions options) {
  // take() uses the clock unchecked for every list, so a missing one is refused here.
  if (!options.clock) return makeError("the GNOME Shell desktop needs a clock", EINVAL);
  // The feed needs a weak pointer to the desktop, which exists only once a shared_ptr owns it, so
  // feed_ is set here and not in the constructor. It must be in place before listen(), whose
  // callbacks lead to take().
  std::shared_ptr<GnomeShellDesktop> desktop(new GnomeShellDesktop(bus, std::move(options)));
  desktop->feed_ = ReportedDesktopFeed::forBackend(loop, std::weak_ptr<DesktopCommands>(desktop),
                                                   desktop->options_.opener, desktop->options_.identify,
                                                   desktop->options_.log, "the GNOME Shell extension");
  if (auto heard = desktop->listen(); !heard) return heard.error();
  return desktop;
}

GnomeShellDesktop::GnomeShellDesktop(dbus::SessionBus& bus, GnomeShellDesktopOptions options)
    : options_(std::move(options)), bus_(bus), extension_(bus) {}

GnomeShellDesktop::~GnomeShellDesktop() = default;

void GnomeShellDesktop::note(const std::string& line) const {
  if (options_.log) options_.log->log("GP desktop:", line);
}

Expected<void> GnomeShellDesktop::listen() {
  // The daemon lets through only signals sent by the name's owner.
  auto changed = extension_.onChanged(weak_.bind([](GnomeShellDesktop& self, dbus::Message& m) { self.changed(m); }));
  if (!changed) return makeError("cannot follow the GNOME Shell extension: " + changed.error().message);
  changedMatch_ = std::move(*changed);
  auto owner = dbus::BusDaemon(bus_).onOwnerChanged(
      kShellWindowsService, weak_.bind([](GnomeShellDesktop& self, dbus::Message& m) { self.ownerChanged(m); }));
  if (!owner) return makeError("cannot follow the GNOME Shell extension: " + owner.error().message);
  ownerMatch_ = std::move(*owner);
  // The present owner is asked for after both subscriptions, so a change of owner in between is
  // still reported by the signal.
  auto asked = bus_.askOwner(kShellWindowsService, weak_.bind([](GnomeShellDesktop& self, Expected<std::string> o) {
    // A failed lookup is treated as a name with no owner.
    self.ownerIs(o ? *o : std::string());
  }));
  if (!asked) return asked.error();
  return {};
}

void GnomeShellDesktop::ownerIs(const std::string& owner) {
  // Whoever held the name before is no longer believed: its windows are no
  // longer known.
  if (owner_) take(R"({"windows": []})");
  // From here until ownerRunsAs accepts the new connection there is no believed owner, so signals
  // and commands are ignored in between.
  owner_.reset();
  claimant_ = owner;
  if (owner.empty()) {
    // The absence is logged once. The flag is cleared only when an owner is believed, so refused
    // owners coming and going do not repeat the message.
    if (!saidMissing_) {
      saidMissing_ = true;
      askShellWhyMissing();
    }
    return;
  }
  // Which process the connection is, as the bus daemon knows it.
  auto asked = dbus::BusDaemon(bus_).processOf(
      owner, weak_.bind([owner](GnomeShellDesktop& self, Expected<std::uint32_t> pid) { self.ownerRunsAs(owner, pid); }));
  if (!asked) notTheShell("cannot ask the bus who holds it (" + asked.error().message + ")");
}

void GnomeShellDesktop::ownerRunsAs(const std::string& owner, Expected<std::uint32_t> pid) {
  // The name changed hands meanwhile: the newer owner is being checked.
  if (owner != claimant_) return;
  // Each failed check returns with owner_ still empty, so an owner that cannot be verified is
  // handled like a wrong one. If the name is held by process 4120 while the Shell is 2310, both
  // numbers go to the log.
  if (!pid) return notTheShell("the bus cannot say which process holds it (" + pid.error().message + ")");
  if (!options_.shellProcess) return notTheShell("GNOME Shell's process is not known");
  const Expected<pid_t> shell = options_.shellProcess();
  if (!shell) return notTheShell("GNOME Shell's process is not known (" + shell.error().message + ")");
  if (static_cast<pid_t>(*pid) != *shell) {
    return notTheShell("it is held by process " + std::to_string(*pid) + ", not by GNOME Shell (process " +
                       std::to_string(*shell) + ")");
  }
  // owner_ must be set before readAll(), which dereferences it unchecked.
  owner_ = owner;
  saidMissing_ = false;
  readAll();
}

void GnomeShellDesktop::notTheShell(const std::string& why) {
  note(std::string("not believing ") + kShellWindowsService + " (" + claimant_ + "): " + why +
       "; native windows stay unseen until GNOME Shell's extension holds the name");
}

// The Shell's own word on the extension (enabled, disabled, out of date,
// failed and why, unknown until the next login), so the log never guesses;
// a Shell that cannot be asked gets the general advice.
void GnomeShellDesktop::askShellWhyMissing() {
  const std::string unseen = ": native windows stay unseen and cannot be raised";
  const std::string advice = std::string("the GNOME Shell extension ") + kShellExtensionUuid +
                             " is not enabled" + unseen + " (install the app with its installer, then "
                             "`gnome-extensions enable " + kShellExtensionUuid + "` and log in again)";
  auto asked = GnomeShellExtensions(bus_).info(kShellExtensionUuid, weak_.bind([unseen, advice](GnomeShellDesktop& self,
                                                                                                 dbus::Message& reply) {
    // It came meanwhile: nothing is missing.
    if (self.owner_) return;
    // An error reply and one that is not a dictionary both leave `info` without a value, and the
    // general advice is logged.
    auto info = readShellExtensionInfo(reply);
    self.note(info ? describeShellExtension(*info, kShellExtensionUuid) + unseen : advice);
  }));
  if (!asked) note(advice);
}

void GnomeShellDesktop::readAll() {
  // The call is addressed to the verified connection, not to the service name, so another program
  // that takes the name meanwhile is not the one asked.
  auto asked = extension_.at(*owner_).windows(weak_.bind([](GnomeShellDesktop& self, Expected<std::string> json) {
    if (!json) {
      self.note("the GNOME Shell extension did not list the windows (" + json.error().message + ")");
      return;
    }
    self.take(*json);
  }));
  if (!asked) note("cannot ask the GNOME Shell extension: " + asked.error().message);
}

// Every list enters the feed here, whether read in full, signalled or the empty one from ownerIs,
// stamped with the time it is taken in.
void GnomeShellDesktop::take(const std::string& json) { feed_->take(json, options_.clock->now()); }

void GnomeShellDesktop::activateWindow(const std::string& id) {
  if (!owner_) {
    note("cannot bring a window forward: the GNOME Shell extension is not enabled");
    return;
  }
  (void)extension_.at(*owner_).activate(id, weak_.bind([](GnomeShellDesktop& self, Expected<bool> found) {
    // An error means the call itself failed; a false answer means the Shell replied but did not
    // find the window.
    if (!found)
      self.note("GNOME Shell did not bring the window forward (" + found.error().message + ")");
    else if (!*found)
      self.note("GNOME Shell no longer has the window to bring forward");
  }));
}

void GnomeShellDesktop::activateOwnWindow(std::uint32_t xid) {
  // Returns without a log line, unlike activateWindow.
  if (!owner_) return;
  (void)extension_.at(*owner_).activateOwn(xid, weak_.bind([xid](GnomeShellDesktop& self, Expected<bool> found) {
    // An extension from before this call answers with an error: the window
    // then stays without the keyboard, as before.
    if (!found)
      self.note("GNOME Shell did not give our window the keyboard (" + found.error().message + ")");
    else if (!*found)
      self.note("GNOME Shell does not know our window " + std::to_string(xid) + " yet");
  }));
}

void GnomeShellDesktop::showDesktop(int desktop) {
  // The call below is sent without a reply handler, so a failure to show the workspace is not
  // logged.
  if (!owner_) return;
  (void)extension_.at(*owner_).showWorkspace(static_cast<std::int32_t>(desktop));
}

void GnomeShellDesktop::changed(dbus::Message& signal) {
  // Signals that arrive while a new owner is still being checked are dropped too. Nothing is lost
  // by that, as readAll() fetches the whole list once the owner is accepted.
  if (!owner_ || *owner_ != signal.sender()) return;
  std::string json;
  // A signal whose body is not a string is ignored and the last list stays.
  if (signal.read(json)) take(json);
}

void GnomeShellDesktop::ownerChanged(dbus::Message& signal) {
  // Other programs can send a signal of the same name, so only the bus daemon's own is heeded.
  if (signal.sender() != dbus::BusDaemon::kName) return;
  std::string name, before, after;
  if (!signal.read(name, before, after) || name != kShellWindowsService) return;
  // `after` is empty when the name was given up, which ownerIs takes as the extension being
  // missing.
  ownerIs(after);
}

}  // namespace gp::wayland
