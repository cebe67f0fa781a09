'use strict';
// The script the app loads into KWin (platform/wayland/kde/DesktopReport.js),
// run against stand-ins shaped as KWin 5.27 and KWin 6 hand their objects to
// scripts. KWin 6 (as 6.3 shows them): desktops are objects, lists are
// array-likes that are not Arrays, windows have `desktops` and no `desktop`
// and no `windowId`; whether a window is an X11 one only KWin's window info on
// the bus says (getWindowInfo: an X11 client names its machine). KWin 5.27:
// desktops are numbers, every window has a `windowId` (0 for Wayland's).
// Run with: node <this file>
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const SCRIPT = fs.readFileSync(
  path.join(__dirname, '..', '..', '..', 'platform', 'wayland', 'kde', 'DesktopReport.js'), 'utf8');

// What KWin's script engine hands for a QList: indexable, with a length, not an Array.
function arrayLike(items) {
  const list = { length: items.length };
  items.forEach((item, i) => { list[i] = item; });
  return list;
}

function signal() {
  const handlers = [];
  return { handlers, connect: (fn) => handlers.push(fn), fire: (...args) => handlers.forEach((fn) => fn(...args)) };
}

// Three windows: a native terminal on desktop 2, an X11 one on desktop 1, a
// native one on every desktop; the X11 one is active.
const shapes = {
  'KWin 6': () => {
    const desktops = [{ id: 'a1', name: 'One' }, { id: 'b2', name: 'Two' }];
    // A desktop reached through a window may be another wrapper of the same desktop.
    const again = (d) => ({ id: d.id, name: d.name });
    const window = (props) => ({ frameGeometry: { x: 1, y: 2, width: 640, height: 480 }, normalWindow: true, ...props });
    const windows = [
      window({ internalId: '{n}', pid: 11, caption: 'konsole', desktops: arrayLike([again(desktops[1])]) }),
      window({ internalId: '{x}', pid: 12, caption: 'xterm', desktops: arrayLike([desktops[0]]), active: true }),
      window({ internalId: '{s}', pid: 13, caption: 'sticky', desktops: arrayLike([]), onAllDesktops: true }),
    ];
    const workspace = {
      desktops: arrayLike(desktops),
      currentDesktop: desktops[1],
      stackingOrder: arrayLike(windows),
      windowList: () => arrayLike(windows),
      windowAdded: signal(),
      windowRemoved: signal(),
      windowActivated: signal(),
      currentDesktopChanged: signal(),
      desktopsChanged: signal(),
      activeWindow: null,
    };
    // KWin's window info on the bus: the machine only X11 clients name.
    const info = { '{n}': { clientMachine: '' }, '{x}': { clientMachine: 'localhost' }, '{s}': { clientMachine: '' } };
    return { workspace, windows, info, desktopShown: () => workspace.currentDesktop === desktops[0],
             activated: () => workspace.activeWindow };
  },
  'KWin 5.27': () => {
    const window = (props) => ({ frameGeometry: { x: 1, y: 2, width: 640, height: 480 }, normalWindow: true, ...props });
    const windows = [
      window({ internalId: '{n}', pid: 11, caption: 'konsole', desktop: 2, windowId: 0 }),
      window({ internalId: '{x}', pid: 12, caption: 'xterm', desktop: 1, windowId: 4194311, active: true }),
      window({ internalId: '{s}', pid: 13, caption: 'sticky', desktop: -1, windowId: 0, onAllDesktops: true }),
    ];
    const workspace = {
      desktops: 2,
      currentDesktop: 2,
      stackingOrder: windows,
      clientList: () => windows,
      clientAdded: signal(),
      clientRemoved: signal(),
      clientActivated: signal(),
      currentDesktopChanged: signal(),
      numberDesktopsChanged: signal(),
      activeClient: null,
    };
    return { workspace, windows, desktopShown: () => workspace.currentDesktop === 1,
             activated: () => workspace.activeClient };
  },
};

// Runs the script as the app loads it: its settings line first. The calls
// to the app are kept; KWin's own window info is answered when the test says
// (`answer()`), as KWin answers: later, through the callback.
function run(desk, { activate = null, desktop = null } = {}) {
  const calls = [];
  const asked = [];
  const gp = { service: ':1.5', path: '/org/glimmerpod/DesktopReport', script: 'glimmerpod-once-1', activate, desktop };
  const context = vm.createContext({
    workspace: desk.workspace,
    callDBus: (service, path, iface, method, ...args) => {
      if (service === 'org.kde.KWin') {
        assert.equal(method, 'getWindowInfo');
        asked.push({ id: args[0], reply: args[1] });
      } else {
        calls.push([method, ...args]);
      }
    },
  });
  vm.runInContext(`const gp = ${JSON.stringify(gp)};\n${SCRIPT}`, context);
  // Beside the calls, not among them (a comparison of the calls looks past these).
  Object.defineProperty(calls, 'answer', {
    value: () => asked.splice(0).forEach(({ id, reply }) => reply(desk.info[id] || {})),
  });
  Object.defineProperty(calls, 'asked', { value: asked });
  return calls;
}

const lastReport = (calls) => JSON.parse(calls.filter((c) => c[0] === 'Report').at(-1)[1]);

for (const [shape, make] of Object.entries(shapes)) {
  test(`${shape}: every window reported on its own desktop, X11 windows told from native ones`, () => {
    const desk = make();
    const calls = run(desk);
    assert.equal(calls.length, 1);
    assert.equal(calls[0][0], 'Report');
    // KWin 6's answers on the X11 windows come later, each with a new report.
    calls.answer();
    const doc = lastReport(calls);
    assert.equal(doc.desktops, 2);
    assert.equal(doc.current, 2);
    const byTitle = Object.fromEntries(doc.windows.map((w) => [w.title, w]));
    assert.deepEqual(
      Object.entries(byTitle).map(([t, w]) => [t, w.desktop, w.x11, w.pid]),
      [['konsole', 2, false, 11], ['xterm', 1, true, 12], ['sticky', 0, false, 13]]);
    assert.equal(byTitle.xterm.active, true);
    assert.deepEqual([byTitle.konsole.stacking, byTitle.xterm.stacking, byTitle.sticky.stacking], [0, 1, 2]);
    assert.equal(byTitle.konsole.width, 640);
  });

  test(`${shape}: a new window is followed and reported`, () => {
    const desk = make();
    const calls = run(desk);
    calls.answer();
    const before = calls.length;
    const added = { ...desk.windows[0], internalId: '{new}', caption: 'new', captionChanged: signal() };
    desk.windows.push(added);
    (desk.workspace.windowAdded || desk.workspace.clientAdded).fire(added);
    added.captionChanged.fire();
    assert.equal(calls.length, before + 2);
    assert.equal(lastReport(calls).windows.length, 4);
    // A window's kind is asked once, not again with every report.
    assert.ok(calls.asked.length <= 1);
  });

  test(`${shape}: an answer for a window that went meanwhile is dropped`, () => {
    const desk = make();
    const calls = run(desk);
    const gone = desk.windows.splice(1, 1)[0];
    (desk.workspace.windowRemoved || desk.workspace.clientRemoved).fire(gone);
    calls.answer();
    assert.deepEqual(lastReport(calls).windows.map((w) => w.title), ['konsole', 'sticky']);
  });

  test(`${shape}: the one-off requests bring a window forward and show a desktop`, () => {
    let desk = make();
    assert.deepEqual(run(desk, { activate: '{n}' }), [['Done', 'glimmerpod-once-1', true]]);
    assert.equal(desk.activated(), desk.windows[0]);
    desk = make();
    assert.deepEqual(run(desk, { activate: '{gone}' }), [['Done', 'glimmerpod-once-1', false]]);
    assert.equal(desk.activated(), null);
    desk = make();
    assert.deepEqual(run(desk, { desktop: 1 }), [['Done', 'glimmerpod-once-1', true]]);
    assert.ok(desk.desktopShown(), 'desktop 1 is shown');
  });
}
