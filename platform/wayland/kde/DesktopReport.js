// Runs inside KWin for Glimmerpod. The app writes the settings line `gp`
// above this text before loading it:
//   gp.service, gp.path: where the reports go (the app's bus name and object);
//   gp.activate: a window id to bring forward once, or null;
//   gp.desktop: a desktop to show once (from 1), or null.
// Without a one-off request the script reports every window and desktop to
// the app, at start and on each change, until it is unloaded.
"use strict";

const reportInterface = "org.glimmerpod.DesktopReport";

function windowsNow() {
  return toArray(workspace.windowList ? workspace.windowList() : workspace.clientList());
}

// KWin 6 hands its lists (workspace.desktops, a window's desktops, the
// stacking order) to scripts as array-likes, not Arrays: they are indexed,
// never tested with Array.isArray. KWin 5.27 gives numbers where KWin 6 gives
// desktop objects.
function isListLike(value) {
  return value !== null && value !== undefined && typeof value === "object" && typeof value.length === "number";
}

function toArray(list) {
  const items = [];
  if (isListLike(list)) for (let i = 0; i < list.length; ++i) items.push(list[i]);
  return items;
}

// A desktop object's number, from 1; 0 when it is not among the workspace's.
// The same desktop may come as another wrapper object: its id decides then.
function numberOfDesktop(desktop) {
  const all = workspace.desktops;
  if (!desktop || !isListLike(all)) return 0;
  for (let i = 0; i < all.length; ++i) {
    if (all[i] === desktop || (desktop.id !== undefined && all[i].id === desktop.id)) return i + 1;
  }
  return 0;
}

function desktopNumber(w) {
  if (w.onAllDesktops) return 0;
  // KWin 5: a number, -1 on all desktops.
  if (typeof w.desktop === "number") return w.desktop > 0 ? w.desktop : 0;
  // KWin 6: the list of desktops the window is on, empty on all.
  if (isListLike(w.desktops) && w.desktops.length > 0) return numberOfDesktop(w.desktops[0]);
  return 0;
}

function currentDesktop() {
  const current = workspace.currentDesktop;
  if (typeof current === "number") return current;
  return numberOfDesktop(current) || 1;
}

function desktopCount() {
  const all = workspace.desktops;
  if (typeof all === "number") return all;
  return isListLike(all) ? all.length : 1;
}

// Whether a window is an X11 one. KWin 5 gives every window its X window id
// (0 for a Wayland one). KWin 6 shows scripts no such id; its window info on
// the bus names the machine an X11 client runs on (WM_CLIENT_MACHINE) and
// none for a Wayland client. That is asked once per window, and the answer
// brings a new report; until then the window counts as native.
const x11ById = new Map();
const x11Asked = new Set();
function isX11(w) {
  const windowId = w.windowId;
  if (windowId !== undefined && windowId !== null) return Number(windowId) > 0;
  const id = String(w.internalId);
  if (x11ById.has(id)) return x11ById.get(id);
  if (!x11Asked.has(id)) {
    x11Asked.add(id);
    callDBus("org.kde.KWin", "/KWin", "org.kde.KWin", "getWindowInfo", id, function (info) {
      if (!x11Asked.has(id)) return;  // gone meanwhile
      x11ById.set(id, !!(info && typeof info.clientMachine === "string" && info.clientMachine.length > 0));
      changed();
    });
  }
  return false;
}

function forget(w) {
  const id = String(w.internalId);
  x11ById.delete(id);
  x11Asked.delete(id);
}

// Bottom to top: the workspace's stacking order where KWin offers it.
function stackingPlaces() {
  const places = new Map();
  const stack = workspace.stackingOrder;
  if (isListLike(stack)) {
    for (let i = 0; i < stack.length; ++i) places.set(String(stack[i].internalId), i);
  }
  return places;
}

function describe(w, places) {
  const g = w.frameGeometry;
  const id = String(w.internalId);
  return {
    id: id,
    pid: w.pid > 0 ? w.pid : 0,
    x: g.x,
    y: g.y,
    width: g.width,
    height: g.height,
    title: String(w.caption || ""),
    app: String(w.resourceClass || ""),
    desktop: desktopNumber(w),
    x11: isX11(w),
    active: !!w.active,
    minimized: !!w.minimized,
    normal: !!(w.normalWindow || w.dialog),
    fullscreen: !!w.fullScreen,
    stacking: places.has(id) ? places.get(id) : (typeof w.stackingOrder === "number" ? w.stackingOrder : 0),
  };
}

function report() {
  const windows = [];
  const places = stackingPlaces();
  for (const w of windowsNow()) {
    if (w.deleted || w.desktopWindow || w.popupWindow) continue;
    windows.push(describe(w, places));
  }
  const doc = { current: currentDesktop(), desktops: desktopCount(), windows: windows };
  callDBus(gp.service, gp.path, reportInterface, "Report", JSON.stringify(doc));
}

// Several changes in one turn (a window and its geometry) make one report
// once KWin's event loop comes back, where a timer can be had.
let pending = null;
function changed() {
  if (typeof QTimer === "undefined") return report();
  if (pending) return;
  pending = new QTimer();
  pending.singleShot = true;
  pending.interval = 0;
  pending.timeout.connect(function () {
    pending = null;
    report();
  });
  pending.start();
}

const windowSignals = ["captionChanged", "frameGeometryChanged", "desktopChanged", "desktopsChanged",
                       "minimizedChanged", "stackingOrderChanged", "activeChanged"];
function follow(w) {
  for (const name of windowSignals) {
    if (w[name] && w[name].connect) w[name].connect(changed);
  }
}

function activate(id) {
  for (const w of windowsNow()) {
    if (String(w.internalId) !== id) continue;
    if (w.minimized) w.minimized = false;
    if ("activeWindow" in workspace) workspace.activeWindow = w;
    else workspace.activeClient = w;
    return true;
  }
  return false;
}

function showDesktop(n) {
  const all = workspace.desktops;
  if (typeof all === "number") workspace.currentDesktop = n;
  else if (isListLike(all) && n >= 1 && n <= all.length) workspace.currentDesktop = all[n - 1];
}

if (gp.activate !== null) {
  callDBus(gp.service, gp.path, reportInterface, "Done", gp.script, activate(gp.activate));
} else if (gp.desktop !== null) {
  showDesktop(gp.desktop);
  callDBus(gp.service, gp.path, reportInterface, "Done", gp.script, true);
} else {
  for (const w of windowsNow()) follow(w);
  const added = workspace.windowAdded || workspace.clientAdded;
  const removed = workspace.windowRemoved || workspace.clientRemoved;
  const activated = workspace.windowActivated || workspace.clientActivated;
  added.connect(function (w) {
    follow(w);
    changed();
  });
  removed.connect(function (w) {
    if (w) forget(w);
    changed();
  });
  activated.connect(changed);
  for (const name of ["currentDesktopChanged", "numberDesktopsChanged", "desktopsChanged", "stackingOrderChanged"]) {
    if (workspace[name] && workspace[name].connect) workspace[name].connect(changed);
  }
  report();
}
