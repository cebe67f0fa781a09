'use strict';
// Both built forms of the GNOME Shell extension, loaded as their Shells load
// them (the legacy one as a script with `imports`, the other as an ES module
// whose `gi://` and `resource://` imports resolve to stand-ins), each against
// the same small stand-in of the Shell's objects. Run with the built forms'
// folder as the argument:
//   node --experimental-vm-modules <this file> build/gnome-shell-extension
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const BUILT = process.argv[2];
const UUID = 'glimmerpod-windows@glimmerpod.app';
const OWN_UID = 1000;

const read = (form, file) => fs.readFileSync(path.join(BUILT, form, file), 'utf8');

// Just enough of GNOME Shell: windows, the display, workspaces, the bus.
function standInShell() {
  const shell = {
    exported: [], owned: [], signals: [], activated: [], shownWorkspace: [], idle: [], callerUid: OWN_UID, callerPid: 102,
  };
  const connectable = (extra = {}) => {
    const handlers = new Map();
    let next = 1;
    return Object.assign(extra, {
      handlers,
      connect(name, fn) {
        handlers.set(next, { name, fn });
        return next++;
      },
      disconnect(id) {
        assert.ok(handlers.delete(id), `disconnect of an unknown handler ${id}`);
      },
      emit(name, ...args) {
        for (const h of [...handlers.values()]) if (h.name === name) h.fn(this, ...args);
      },
    });
  };
  class Variant {
    constructor(type, values) {
      this.type = type;
      this.values = values;
    }
    deep_unpack() {
      return this.values;
    }
  }
  const GLib = {
    Variant,
    VariantType: class {},
    PRIORITY_DEFAULT_IDLE: 200,
    SOURCE_REMOVE: false,
    idle_add(priority, fn) {
      shell.idle.push(fn);
      return shell.idle.length;
    },
    source_remove() {},
  };
  const Gio = {
    BusNameOwnerFlags: { REPLACE: 2 },
    DBusCallFlags: { NONE: 0 },
    Credentials: class {
      get_unix_user() {
        return OWN_UID;
      }
    },
    DBus: {
      session: {
        // Only the bus daemon is asked: the caller's user and process.
        call(name, objectPath, iface, method, params, replyType, flags, timeout, cancellable, done) {
          const answers = { GetConnectionUnixUser: shell.callerUid, GetConnectionUnixProcessID: shell.callerPid };
          assert.ok(method in answers, method);
          done({ call_finish: () => new Variant('(u)', [answers[method]]) }, null);
        },
      },
    },
    DBusExportedObject: {
      wrapJSObject(xml, target) {
        const exported = {
          xml,
          target,
          path: null,
          emitted: [],
          export(bus, objectPath) {
            this.path = objectPath;
          },
          unexport() {
            this.path = null;
          },
          emit_signal(name, variant) {
            this.emitted.push([name, variant.values[0]]);
          },
        };
        shell.exported.push(exported);
        return exported;
      },
    },
    bus_own_name_on_connection(bus, name) {
      shell.owned.push(name);
      return shell.owned.length;
    },
    bus_unown_name(id) {
      shell.owned[id - 1] = null;
    },
  };
  const Meta = {
    WindowClientType: { WAYLAND: 0, X11: 1 },
    WindowType: { NORMAL: 0, DESKTOP: 1, DOCK: 2, DIALOG: 3 },
  };
  const workspaces = [0, 1].map((i) => ({ index: () => i, activate: () => shell.shownWorkspace.push(i + 1) }));
  const workspaceManager = connectable({
    active: 1,
    get_active_workspace_index: () => workspaceManager.active,
    get_n_workspaces: () => workspaces.length,
    get_workspace_by_index: (i) => workspaces[i],
  });
  let nextId = 10;
  const window = ({ pid, title, x11 = false, workspace = 0, overrideRedirect, type = Meta.WindowType.NORMAL, xid }) => {
    const w = connectable({
      id: nextId++,
      get_id: () => w.id,
      get_pid: () => pid,
      get_title: () => title,
      get_wm_class: () => 'Term',
      get_gtk_application_id: () => null,
      get_frame_rect: () => ({ x: 5, y: 6, width: 700, height: 400 }),
      get_workspace: () => (workspace === null ? null : workspaces[workspace]),
      is_on_all_workspaces: () => workspace === null,
      get_window_type: () => type,
      get_client_type: () => (x11 ? Meta.WindowClientType.X11 : Meta.WindowClientType.WAYLAND),
      is_fullscreen: () => false,
      // Mutter describes an X11 window by its X id, a Wayland one otherwise.
      get_description: () => (x11 ? `0x${(xid || 0).toString(16)} (${title})` : `W${nextId}`),
      minimized: false,
    });
    // Newer Mutters may not have the call at all.
    if (overrideRedirect !== undefined) w.is_override_redirect = () => overrideRedirect;
    return w;
  };
  shell.windows = [
    window({ pid: 101, title: 'foot', workspace: 1, overrideRedirect: false }),
    window({ pid: 102, title: 'xterm', x11: true, workspace: 0, overrideRedirect: false, xid: 0x1c00007 }),
    window({ pid: 102, title: 'a menu', x11: true, overrideRedirect: true }),
    window({ pid: 103, title: 'sticky', workspace: null }),
  ];
  const display = connectable({
    focus_window: shell.windows[1],
    sort_windows_by_stacking: (ws) => [...ws],
  });
  shell.global = {
    display,
    workspace_manager: workspaceManager,
    get_window_actors: () => shell.windows.map((w) => ({ meta_window: w })),
    get_current_time: () => 42,
  };
  shell.Main = { activateWindow: (w) => shell.activated.push(w.get_title()) };
  shell.Gio = Gio;
  shell.GLib = GLib;
  shell.Meta = Meta;
  shell.runIdle = () => {
    const pending = shell.idle.splice(0);
    for (const fn of pending) fn();
  };
  // Every handler the extension has on the Shell's objects.
  shell.handlerCount = () =>
    [display, workspaceManager, ...shell.windows].reduce((n, o) => n + o.handlers.size, 0);
  return shell;
}

// Loads a form into a fresh stand-in; gives the Shell and the object whose
// enable() and disable() the Shell would call.
const loaders = {
  // GNOME 42-44: a script; init() gives the extension object.
  legacy: async () => {
    const shell = standInShell();
    const context = vm.createContext({
      global: shell.global,
      imports: { gi: { Gio: shell.Gio, GLib: shell.GLib, Meta: shell.Meta }, ui: { main: shell.Main } },
    });
    new vm.Script(read('legacy', 'extension.js'), { filename: 'legacy/extension.js' }).runInContext(context);
    return { shell, extension: vm.runInContext('init()', context) };
  },
  // GNOME 45 and later: an ES module; its default export is constructed with the metadata.
  modules: async () => {
    const shell = standInShell();
    const context = vm.createContext({ global: shell.global });
    const synthetic = (exports) =>
      new vm.SyntheticModule(Object.keys(exports), function () {
        for (const [k, v] of Object.entries(exports)) this.setExport(k, v);
      }, { context });
    class Extension {
      constructor(metadata) {
        this.metadata = metadata;
      }
    }
    const provided = {
      'gi://Gio': { default: shell.Gio },
      'gi://GLib': { default: shell.GLib },
      'gi://Meta': { default: shell.Meta },
      'resource:///org/gnome/shell/ui/main.js': shell.Main,
      'resource:///org/gnome/shell/extensions/extension.js': { Extension },
    };
    const module = new vm.SourceTextModule(read('modules', 'extension.js'), { context, identifier: 'modules/extension.js' });
    await module.link((specifier) => {
      assert.ok(specifier in provided, `the module imports ${specifier}, which the stand-in does not offer`);
      return synthetic(provided[specifier]);
    });
    await module.evaluate();
    const Default = module.namespace.default;
    const extension = new Default(JSON.parse(read('modules', 'metadata.json')));
    assert.ok(extension instanceof Extension, 'the default export extends the Shell\'s Extension');
    return { shell, extension };
  },
};

// A D-Bus call as the Shell's bus hands it to the exported object.
function call(shell, method, args) {
  return new Promise((resolve) => {
    const invocation = {
      get_sender: () => ':1.7',
      return_value: (v) => resolve({ value: v.values[0] }),
      return_dbus_error: (name) => resolve({ error: name }),
    };
    shell.exported.at(-1).target[`${method}Async`](args, invocation);
  });
}

test('each form lists the Shell versions that load it, under the one uuid', () => {
  for (const [form, versions] of [['legacy', ['42', '43', '44']], ['modules', ['45', '46', '47', '48', '49']]]) {
    const metadata = JSON.parse(read(form, 'metadata.json'));
    assert.deepEqual(metadata['shell-version'], versions, form);
    assert.equal(metadata.uuid, UUID, form);
  }
  // What each Shell refuses: `imports` in a module, import lines in a script.
  assert.doesNotMatch(read('modules', 'extension.js'), /\bimports\.(gi|ui)\b/);
  assert.doesNotMatch(read('legacy', 'extension.js'), /^\s*(import|export)\b/m);
});

for (const form of Object.keys(loaders)) {
  test(`${form}: enabled, it serves the windows of the Shell's own user and brings one forward`, async () => {
    const { shell, extension } = await loaders[form]();
    extension.enable();
    assert.deepEqual(shell.owned, ['org.glimmerpod.ShellWindows']);
    assert.equal(shell.exported.at(-1).path, '/org/glimmerpod/ShellWindows');

    const doc = JSON.parse((await call(shell, 'GetWindows', [])).value);
    assert.equal(doc.current, 2);
    assert.equal(doc.desktops, 2);
    const byTitle = Object.fromEntries(doc.windows.map((w) => [w.title, w]));
    assert.deepEqual(Object.keys(byTitle), ['foot', 'xterm', 'sticky'], 'override-redirect windows are left out');
    assert.deepEqual(
      [byTitle.foot.desktop, byTitle.xterm.desktop, byTitle.sticky.desktop], [2, 1, 0], 'desktops from 1, 0 on all');
    assert.deepEqual([byTitle.foot.x11, byTitle.xterm.x11], [false, true]);
    assert.equal(byTitle.xterm.active, true);
    assert.equal(byTitle.foot.pid, 101);
    assert.equal(byTitle.foot.width, 700);

    const foot = byTitle.foot.id;
    assert.deepEqual(await call(shell, 'Activate', [foot]), { value: true });
    assert.deepEqual(await call(shell, 'Activate', ['999']), { value: false });
    assert.deepEqual(shell.activated, ['foot']);
    assert.deepEqual(await call(shell, 'ShowWorkspace', [1]), { value: true });
    assert.deepEqual(await call(shell, 'ShowWorkspace', [3]), { value: false });
    assert.deepEqual(shell.shownWorkspace, [1]);

    // Its own X11 window, by X id, for the calling process only.
    assert.deepEqual(await call(shell, 'ActivateOwn', [0x1c00007]), { value: true });
    shell.callerPid = 101;
    assert.deepEqual(await call(shell, 'ActivateOwn', [0x1c00007]), { value: false }, 'another process\'s window');
    assert.deepEqual(await call(shell, 'ActivateOwn', [0x1c00008]), { value: false });
    assert.deepEqual(shell.activated, ['foot', 'xterm']);
    shell.activated = ['foot'];

    shell.callerUid = OWN_UID + 1;
    assert.deepEqual(await call(shell, 'GetWindows', []), { error: 'org.freedesktop.DBus.Error.AccessDenied' });
    assert.deepEqual(await call(shell, 'Activate', [foot]), { error: 'org.freedesktop.DBus.Error.AccessDenied' });
    shell.callerPid = 102;
    assert.deepEqual(await call(shell, 'ActivateOwn', [0x1c00007]), { error: 'org.freedesktop.DBus.Error.AccessDenied' });
    assert.deepEqual(shell.activated, ['foot'], 'another user cannot raise a window');
  });

  test(`${form}: changes in one turn make one signal, and disable lets go of everything`, async () => {
    const { shell, extension } = await loaders[form]();
    extension.enable();
    const exported = shell.exported.at(-1);
    shell.windows[0].emit('position-changed');
    shell.windows[1].emit('notify::title');
    shell.global.display.emit('restacked');
    shell.runIdle();
    assert.equal(exported.emitted.length, 1);
    assert.equal(exported.emitted[0][0], 'Changed');
    assert.equal(JSON.parse(exported.emitted[0][1]).windows.length, 3);

    extension.disable();
    assert.equal(shell.handlerCount(), 0, 'no handler left on the Shell\'s objects');
    assert.equal(exported.path, null);
    assert.deepEqual(shell.owned, [null]);
    // Enabled again (a screen unlock does this), it serves as before.
    extension.enable();
    assert.equal(JSON.parse((await call(shell, 'GetWindows', [])).value).windows.length, 3);
    extension.disable();
  });
}
