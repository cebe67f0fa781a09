// Glimmerpod's window service inside GNOME Shell, the body both forms of the
// extension share (legacy-entry.js.in for GNOME 42-44, module-entry.js.in for
// 45 and later): the build sets it into each entry, which brings Gio, GLib,
// Meta and Main into scope the way its Shell loads extensions. On the session
// bus as org.glimmerpod.ShellWindows at /org/glimmerpod/ShellWindows:
//   GetWindows() -> s           every window and workspace as one JSON document
//   Activate(s id) -> b         brings a window forward (its workspace first)
//   ActivateOwn(u xid) -> b     brings forward, with the keyboard, an X11
//                               window (by its X id) of the calling process:
//                               the Shell refuses Xwayland's own request as
//                               focus stealing, but not its extension's
//   ShowWorkspace(i n) -> b     shows workspace n (from 1)
//   signal Changed(s)           the same document after each change
// The document: {"current": n, "desktops": n, "windows": [{"id", "pid", "x",
// "y", "width", "height", "title", "app", "desktop" (from 1, 0 on all),
// "x11", "active", "minimized", "normal", "stacking"}]}.
// Only callers running as the Shell's own user are served; ActivateOwn
// reaches only the caller's own windows.

const BUS_NAME = "org.glimmerpod.ShellWindows";
const OBJECT_PATH = "/org/glimmerpod/ShellWindows";
const INTERFACE = `<node>
  <interface name="org.glimmerpod.ShellWindows">
    <method name="GetWindows"><arg type="s" direction="out"/></method>
    <method name="Activate"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
    <method name="ActivateOwn"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
    <method name="ShowWorkspace"><arg type="i" direction="in"/><arg type="b" direction="out"/></method>
    <signal name="Changed"><arg type="s"/></signal>
  </interface>
</node>`;

// Override-redirect windows (menus, tooltips of X11 clients) are no one's
// window to jump to. Newer Mutters may drop the call from their API, and a
// Wayland window is never one, so a missing call counts as "no".
function isOverrideRedirect(w) {
  return typeof w.is_override_redirect === "function" && w.is_override_redirect();
}

function allWindows() {
  const windows = global.get_window_actors().map(a => a.meta_window).filter(w => w && !isOverrideRedirect(w));
  // Bottom to top.
  return global.display.sort_windows_by_stacking(windows);
}

function describe(w, stacking) {
  const frame = w.get_frame_rect();
  const workspace = w.get_workspace();
  const type = w.get_window_type();
  return {
    id: String(w.get_id()),
    pid: Math.max(0, w.get_pid()),
    x: frame.x,
    y: frame.y,
    width: frame.width,
    height: frame.height,
    title: w.get_title() || "",
    app: w.get_wm_class() || w.get_gtk_application_id() || "",
    desktop: w.is_on_all_workspaces() || !workspace ? 0 : workspace.index() + 1,
    x11: w.get_client_type() === Meta.WindowClientType.X11,
    active: global.display.focus_window === w,
    minimized: w.minimized,
    normal: type === Meta.WindowType.NORMAL || type === Meta.WindowType.DIALOG,
    fullscreen: w.is_fullscreen(),
    stacking: stacking,
  };
}

function desktopDocument() {
  const manager = global.workspace_manager;
  const windows = allWindows().map((w, i) => describe(w, i));
  return JSON.stringify({
    current: manager.get_active_workspace_index() + 1,
    desktops: manager.get_n_workspaces(),
    windows: windows,
  });
}

// An X11 window's id on the X server, which Mutter's description of it
// starts with ("0x1c00007"); null for any other window.
function xidOf(w) {
  if (w.get_client_type() !== Meta.WindowClientType.X11 || typeof w.get_description !== "function") return null;
  const hex = /^0x([0-9a-f]+)/i.exec(w.get_description() || "");
  return hex ? parseInt(hex[1], 16) : null;
}

function findWindow(id) {
  return allWindows().find(w => String(w.get_id()) === id) || null;
}

class WindowService {
  constructor() {
    this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
    this._signals = [];
    this._windowSignals = new Map();
    this._pending = 0;
    this._ownerId = 0;
  }

  enable() {
    this._dbus.export(Gio.DBus.session, OBJECT_PATH);
    this._ownerId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME, Gio.BusNameOwnerFlags.REPLACE,
                                                   null, null);
    const display = global.display;
    this._connect(display, "window-created", (_, w) => { this._follow(w); this._changed(); });
    this._connect(display, "notify::focus-window", () => this._changed());
    this._connect(display, "restacked", () => this._changed());
    this._connect(global.workspace_manager, "active-workspace-changed", () => this._changed());
    this._connect(global.workspace_manager, "notify::n-workspaces", () => this._changed());
    for (const w of allWindows()) this._follow(w);
  }

  disable() {
    if (this._pending) GLib.source_remove(this._pending);
    this._pending = 0;
    for (const [object, id] of this._signals) object.disconnect(id);
    this._signals = [];
    for (const [w, ids] of this._windowSignals) for (const id of ids) w.disconnect(id);
    this._windowSignals.clear();
    if (this._ownerId) Gio.bus_unown_name(this._ownerId);
    this._ownerId = 0;
    this._dbus.unexport();
  }

  _connect(object, signal, fn) {
    this._signals.push([object, object.connect(signal, fn)]);
  }

  _follow(w) {
    if (this._windowSignals.has(w)) return;
    const changed = () => this._changed();
    const ids = ["notify::title", "position-changed", "size-changed", "workspace-changed", "notify::minimized"]
      .map(signal => w.connect(signal, changed));
    ids.push(w.connect("unmanaged", () => {
      for (const id of this._windowSignals.get(w) || []) w.disconnect(id);
      this._windowSignals.delete(w);
      this._changed();
    }));
    this._windowSignals.set(w, ids);
  }

  // Many changes in one turn (a move, a restack) make one signal.
  _changed() {
    if (this._pending) return;
    this._pending = GLib.idle_add(GLib.PRIORITY_DEFAULT_IDLE, () => {
      this._pending = 0;
      this._dbus.emit_signal("Changed", new GLib.Variant("(s)", [desktopDocument()]));
      return GLib.SOURCE_REMOVE;
    });
  }

  // What the bus daemon knows of a caller (its user, its process); -1 when
  // it cannot say.
  _askBus(method, sender, done) {
    Gio.DBus.session.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      method, new GLib.Variant("(s)", [sender]), new GLib.VariantType("(u)"),
      Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
        let value = -1;
        try {
          value = connection.call_finish(result).deep_unpack()[0];
        } catch (e) {
          value = -1;
        }
        done(value);
      });
  }

  // Calls come from any program on the bus: only the Shell's own user is
  // served; `withPid` hands serve() the caller's process id.
  _checkCaller(invocation, serve, withPid = false) {
    const sender = invocation.get_sender();
    this._askBus("GetConnectionUnixUser", sender, uid => {
      if (uid !== new Gio.Credentials().get_unix_user()) {
        invocation.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied", "not a caller of this user");
        return;
      }
      if (!withPid) {
        invocation.return_value(serve());
        return;
      }
      this._askBus("GetConnectionUnixProcessID", sender, pid => invocation.return_value(serve(pid)));
    });
  }

  GetWindowsAsync(params, invocation) {
    this._checkCaller(invocation, () => new GLib.Variant("(s)", [desktopDocument()]));
  }

  ActivateAsync([id], invocation) {
    this._checkCaller(invocation, () => {
      const w = findWindow(id);
      if (w) Main.activateWindow(w);
      return new GLib.Variant("(b)", [w !== null]);
    });
  }

  ActivateOwnAsync([xid], invocation) {
    this._checkCaller(invocation, pid => {
      const w = allWindows().find(w => xidOf(w) === xid && pid > 0 && w.get_pid() === pid) || null;
      if (w) Main.activateWindow(w);
      return new GLib.Variant("(b)", [w !== null]);
    }, true);
  }

  ShowWorkspaceAsync([n], invocation) {
    this._checkCaller(invocation, () => {
      const manager = global.workspace_manager;
      const ok = n >= 1 && n <= manager.get_n_workspaces();
      if (ok) manager.get_workspace_by_index(n - 1).activate(global.get_current_time());
      return new GLib.Variant("(b)", [ok]);
    });
  }
}
