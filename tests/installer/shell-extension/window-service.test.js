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
const DATA_HOME = '/home/u/.local/share';
// Where the installer puts the program, which the extension serves when its
// metadata names none.
const INSTALLED = `${DATA_HOME}/glimmerpod/glimmerpod`;

const read = (form, file) => fs.readFileSync(path.join(BUILT, form, file), 'utf8');

// Just enough of GNOME Shell: windows, the display, workspaces, the bus.
function standInShell() {
  const shell = {
    exported: [], owned: [], signals: [], activated: [], shownWorkspace: [], idle: [], sent: [], watches: new Map(),
    // The bus's connections: who runs them, as the bus daemon says.
    connections: {
      ':1.7': { uid: OWN_UID, pid: 102 },  // the app, whose popover is the xterm below
      ':1.8': { uid: OWN_UID, pid: 101 },  // another program of the user
      ':1.9': { uid: OWN_UID + 1, pid: 102 },  // another user
      ':1.10': { uid: OWN_UID, pid: 104 },  // a second process of the app
      ':1.11': { uid: OWN_UID, pid: 105 },  // a copy of the app's program elsewhere
      ':1.12': { uid: OWN_UID, pid: 106 },  // a program named after the app, run through a link
    },
    // What /proc/<pid>/exe leads to.
    exes: {
      101: '/usr/bin/python3', 102: INSTALLED, 104: INSTALLED, 105: '/tmp/glimmerpod', 106: '/home/u/bin/glimmerpod',
    },
    // Files by path: their device and inode (a link has its target's).
    files: {
      [INSTALLED]: '8:100', '/usr/bin/python3': '8:7', '/tmp/glimmerpod': '8:555', '/home/u/bin/glimmerpod': '8:100',
    },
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
    get_user_data_dir: () => DATA_HOME,
    build_filenamev: (parts) => parts.join('/'),
    PRIORITY_DEFAULT_IDLE: 200,
    SOURCE_REMOVE: false,
    idle_add(priority, fn) {
      shell.idle.push(fn);
      return shell.idle.length;
    },
    source_remove() {},
  };
  const identity = (path) => {
    const exe = /^\/proc\/(\d+)\/exe$/.exec(path);
    const file = exe ? shell.exes[exe[1]] : path;
    if (!(file in shell.files)) throw new Error(`${path}: no such file`);
    return shell.files[file].split(':').map(Number);
  };
  const Gio = {
    BusNameOwnerFlags: { REPLACE: 2 },
    BusNameWatcherFlags: { NONE: 0 },
    DBusCallFlags: { NONE: 0 },
    FileQueryInfoFlags: { NONE: 0 },
    File: {
      new_for_path: (path) => ({
        query_info(attributes, flags) {
          assert.equal(flags, 0, 'links are followed: /proc/<pid>/exe is one');
          const [device, inode] = identity(path);
          return {
            get_attribute_uint32: (name) => (assert.equal(name, 'unix::device'), device),
            get_attribute_uint64: (name) => (assert.equal(name, 'unix::inode'), inode),
          };
        },
      }),
    },
    Credentials: class {
      get_unix_user() {
        return OWN_UID;
      }
    },
    DBus: {
      session: {
        // Only the bus daemon is asked: the caller's user and process.
        call(name, objectPath, iface, method, params, replyType, flags, timeout, cancellable, done) {
          const connection = shell.connections[params.values[0]];
          const answers = { GetConnectionUnixUser: connection.uid, GetConnectionUnixProcessID: connection.pid };
          assert.ok(method in answers, method);
          done({ call_finish: () => new Variant('(u)', [answers[method]]) }, null);
        },
        // A signal addressed to one connection.
        emit_signal(destination, objectPath, iface, name, variant) {
          assert.equal(objectPath, '/org/glimmerpod/ShellWindows');
          assert.equal(iface, 'org.glimmerpod.ShellWindows');
          shell.sent.push({ to: destination, name, document: variant.values[0] });
          return true;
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
    bus_watch_name_on_connection(bus, name, flags, appeared, vanished) {
      const id = shell.watches.size + 1 + [...shell.watches.keys()].reduce((a, b) => Math.max(a, b), 0);
      shell.watches.set(id, { name, vanished });
      return id;
    },
    bus_unwatch_name(id) {
      assert.ok(shell.watches.delete(id), `unwatch of an unknown watch ${id}`);
    },
  };
  // A connection leaves the bus.
  shell.leave = (name) => {
    for (const w of [...shell.watches.values()]) if (w.name === name) w.vanished(Gio.DBus.session, name);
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
  legacy: async (extra = {}) => {
    const shell = standInShell();
    const context = vm.createContext({
      global: shell.global,
      imports: { gi: { Gio: shell.Gio, GLib: shell.GLib, Meta: shell.Meta }, ui: { main: shell.Main } },
      // What the Shell hands init(): the extension, with its metadata read.
      shellExtension: { uuid: UUID, metadata: { ...JSON.parse(read('legacy', 'metadata.json')), ...extra } },
    });
    new vm.Script(read('legacy', 'extension.js'), { filename: 'legacy/extension.js' }).runInContext(context);
    return { shell, extension: vm.runInContext('init(shellExtension)', context) };
  },
  // GNOME 45 and later: an ES module; its default export is constructed with the metadata.
  modules: async (extra = {}) => {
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
    const extension = new Default({ ...JSON.parse(read('modules', 'metadata.json')), ...extra });
    assert.ok(extension instanceof Extension, 'the default export extends the Shell\'s Extension');
    return { shell, extension };
  },
};

// A D-Bus call as the Shell's bus hands it to the exported object, from the
// app's connection unless another is named.
function call(shell, method, args, sender = ':1.7') {
  return new Promise((resolve) => {
    const invocation = {
      get_sender: () => sender,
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
  test(`${form}: enabled, it serves the app the windows and brings one forward`, async () => {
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
    assert.deepEqual(await call(shell, 'ActivateOwn', [0x1c00007], ':1.10'), { value: false },
      'another process\'s window');
    assert.deepEqual(await call(shell, 'ActivateOwn', [0x1c00008]), { value: false });
    assert.deepEqual(shell.activated, ['foot', 'xterm']);
  });

  test(`${form}: no one but the app is served, whatever it asks`, async () => {
    const { shell, extension } = await loaders[form]();
    extension.enable();
    const foot = String(shell.windows[0].get_id());
    const denied = { error: 'org.freedesktop.DBus.Error.AccessDenied' };
    const callers = [
      [':1.8', 'another program of the user'],
      [':1.9', 'another user, running the program'],
      [':1.11', 'a copy of the program in another place'],
    ];
    for (const [sender, who] of callers) {
      for (const [method, args] of [['GetWindows', []], ['Activate', [foot]], ['ActivateOwn', [0x1c00007]],
        ['ShowWorkspace', [1]]]) {
        assert.deepEqual(await call(shell, method, args, sender), denied, `${who}: ${method}`);
      }
    }
    assert.deepEqual(shell.activated, [], 'nothing was raised');
    assert.deepEqual(shell.shownWorkspace, []);
    // The program itself, started through a link to it, is the app.
    assert.equal(JSON.parse((await call(shell, 'GetWindows', [], ':1.12')).value).windows.length, 3);
  });

  test(`${form}: the programs the metadata names are the ones served`, async () => {
    const cases = [
      { programs: ['/tmp/glimmerpod'], served: [':1.11'], refused: [':1.7', ':1.8'] },
      { programs: ['/opt/none', INSTALLED], served: [':1.7', ':1.10'], refused: [':1.11'] },
      // Nothing usable named: the installer's usual place.
      { programs: ['glimmerpod', 42], served: [':1.7'], refused: [':1.11'] },
      { programs: 'not a list', served: [':1.7'], refused: [':1.11'] },
    ];
    for (const c of cases) {
      const { shell, extension } = await loaders[form]({ programs: c.programs });
      extension.enable();
      for (const sender of c.served) {
        assert.ok('value' in (await call(shell, 'GetWindows', [], sender)), `${JSON.stringify(c.programs)}: ${sender}`);
      }
      for (const sender of c.refused) {
        assert.ok('error' in (await call(shell, 'GetWindows', [], sender)), `${JSON.stringify(c.programs)}: ${sender}`);
      }
      extension.disable();
    }
  });

  test(`${form}: changes go to the app's connections alone, once they asked, until they leave`, async () => {
    const { shell, extension } = await loaders[form]();
    extension.enable();
    const change = () => {
      shell.windows[0].emit('position-changed');
      shell.runIdle();
    };
    change();
    assert.deepEqual(shell.sent, [], 'no one asked yet: no one is told');
    await call(shell, 'GetWindows', [], ':1.8');
    await call(shell, 'GetWindows', []);
    await call(shell, 'GetWindows', [], ':1.10');
    change();
    assert.deepEqual(shell.sent.map((s) => [s.to, s.name]), [[':1.7', 'Changed'], [':1.10', 'Changed']]);
    assert.equal(JSON.parse(shell.sent[0].document).windows.length, 3);
    shell.leave(':1.7');
    shell.sent = [];
    change();
    assert.deepEqual(shell.sent.map((s) => s.to), [':1.10'], 'a connection that left is forgotten');
    extension.disable();
    assert.equal(shell.watches.size, 0, 'no watch left on the bus');
  });

  test(`${form}: changes in one turn make one signal, and disable lets go of everything`, async () => {
    const { shell, extension } = await loaders[form]();
    extension.enable();
    const exported = shell.exported.at(-1);
    await call(shell, 'GetWindows', []);
    shell.windows[0].emit('position-changed');
    shell.windows[1].emit('notify::title');
    shell.global.display.emit('restacked');
    shell.runIdle();
    assert.equal(shell.sent.length, 1);
    assert.equal(shell.sent[0].name, 'Changed');
    assert.equal(JSON.parse(shell.sent[0].document).windows.length, 3);
    assert.deepEqual(exported.emitted, [], 'nothing is broadcast');

    extension.disable();
    assert.equal(shell.handlerCount(), 0, 'no handler left on the Shell\'s objects');
    assert.equal(exported.path, null);
    assert.deepEqual(shell.owned, [null]);
    assert.equal(shell.watches.size, 0, 'no watch left on the bus');
    // Enabled again (a screen unlock does this), it serves as before.
    extension.enable();
    assert.equal(JSON.parse((await call(shell, 'GetWindows', [])).value).windows.length, 3);
    extension.disable();
  });
}
