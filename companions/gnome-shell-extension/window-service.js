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
//
// Only Glimmerpod is served: every other program of the user is on the same
// bus (a sandboxed one with bus access too) and must neither read the
// windows' titles nor raise a window past the Shell's guard against focus
// stealing. A caller is served when it runs as the Shell's user and its
// process (the bus daemon's word, not the caller's) runs Glimmerpod's
// program: the file behind /proc/<pid>/exe is the one the installer placed,
// which it names in metadata.json as "programs" (compared as files, so links
// and a bind-mounted home do not matter), else the installer's usual place.
// Changed goes to those callers alone (addressed to each, never broadcast),
// once one has asked for the windows; ActivateOwn reaches only the caller's
// own windows.

const BUS_NAME = "org.glimmerpod.ShellWindows";
const OBJECT_PATH = "/org/glimmerpod/ShellWindows";
const INTERFACE_NAME = "org.glimmerpod.ShellWindows";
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

// The programs whose processes are served: absolute paths from the metadata,
// else where the installer puts the program.
function servedPrograms(metadata) {
  const listed = metadata && Array.isArray(metadata.programs) ? metadata.programs : [];
  const paths = listed.filter(p => typeof p === "string" && p.startsWith("/"));
  return paths.length ? paths : [GLib.build_filenamev([GLib.get_user_data_dir(), "glimmerpod", "glimmerpod"])];
}

// A file as its device and inode, links followed (/proc/<pid>/exe leads to
// the program a process runs); null when it cannot be read.
function fileIdentity(path) {
  try {
    const info = Gio.File.new_for_path(path).query_info("unix::device,unix::inode", Gio.FileQueryInfoFlags.NONE, null);
    return `${info.get_attribute_uint32("unix::device")}:${info.get_attribute_uint64("unix::inode")}`;
  } catch (e) {
    return null;
  }
}

class WindowService {
  constructor(metadata) {
    this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
    this._signals = [];
    this._windowSignals = new Map();
    this._pending = 0;
    this._ownerId = 0;
    this._programs = servedPrograms(metadata);
    // The app's connections (unique names, never reused on a bus) that passed
    // the check: their process id, and the watch that forgets them when they go.
    this._callers = new Map();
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
    for (const { watch } of this._callers.values()) Gio.bus_unwatch_name(watch);
    this._callers.clear();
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

  // Many changes in one turn (a move, a restack) make one signal, sent to
  // each of the app's connections alone.
  _changed() {
    if (this._pending || this._callers.size === 0) return;
    this._pending = GLib.idle_add(GLib.PRIORITY_DEFAULT_IDLE, () => {
      this._pending = 0;
      const document = new GLib.Variant("(s)", [desktopDocument()]);
      for (const name of this._callers.keys()) {
        try {
          Gio.DBus.session.emit_signal(name, OBJECT_PATH, INTERFACE_NAME, "Changed", document);
        } catch (e) {
          // gone meanwhile: its watch forgets it
        }
      }
      return GLib.SOURCE_REMOVE;
    });
  }

  // Whether process `pid` runs one of the served programs.
  _runsTheApp(pid) {
    const running = pid > 0 ? fileIdentity(`/proc/${pid}/exe`) : null;
    return running !== null && this._programs.some(p => fileIdentity(p) === running);
  }

  _remember(sender, pid) {
    const watch = Gio.bus_watch_name_on_connection(Gio.DBus.session, sender, Gio.BusNameWatcherFlags.NONE, null,
      () => {
        const caller = this._callers.get(sender);
        if (!caller) return;
        Gio.bus_unwatch_name(caller.watch);
        this._callers.delete(sender);
      });
    this._callers.set(sender, { pid, watch });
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

  // Calls come from any program on the bus: only the app is served (see the
  // top of this file). serve() gets the caller's process id.
  _checkCaller(invocation, serve) {
    const sender = invocation.get_sender();
    const known = this._callers.get(sender);
    if (known) {
      invocation.return_value(serve(known.pid));
      return;
    }
    const refuse = why => invocation.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied", why);
    this._askBus("GetConnectionUnixUser", sender, uid => {
      if (uid !== new Gio.Credentials().get_unix_user()) {
        refuse("not a caller of this user");
        return;
      }
      this._askBus("GetConnectionUnixProcessID", sender, pid => {
        if (!this._runsTheApp(pid)) {
          refuse("only Glimmerpod is served");
          return;
        }
        if (!this._callers.has(sender)) this._remember(sender, pid);
        invocation.return_value(serve(pid));
      });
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
    });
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
