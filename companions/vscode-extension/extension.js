'use strict';
// The editor side of Glimmerpod's focus channel. The app and this extension talk
// through small files in ~/.claude/glimmerpod:
//   focus-request              app  -> "<shell pid>:<seq>": focus that terminal
//   open-terminal-request      app  -> {"path", "ts"}: open a terminal in that folder
//   active-terminal            here -> "<shell pid>:<host pid>:<ms>": the focused terminal
//   terminals-<host pid>.json  here -> [{"pid", "name"}]: this window's terminals in the
//                              order the editor opened them ("pid" null: no process of its own)
// Every editor window runs its own copy; each acts only on its own terminals.

const nodeFs = require('fs');
const nodePath = require('path');
const nodeOs = require('os');

const FOCUS_REQUEST = 'focus-request';
const OPEN_REQUEST = 'open-terminal-request';
const ACTIVE_TERMINAL = 'active-terminal';
const MANIFEST = /^terminals-(\d+)\.json$/;
const MAX_REQUEST_BYTES = 64 * 1024;
// A focus request older than this was meant for an earlier jump.
const FOCUS_REQUEST_MAX_AGE_S = 10;
// A window opened for a project needs a while before this extension starts in it.
const OPEN_REQUEST_MAX_AGE_S = 30;
// Terminal names change without an event (the running program renames them).
const REFRESH_MS = 3000;

function defaultDataDir() {
  return nodePath.join(nodeOs.homedir(), '.claude', 'glimmerpod');
}

// "<pid>:<seq>" with a positive 32-bit pid, or null.
function parseFocusRequest(text) {
  const m = /^\s*(\d{1,10}):(\d{1,15})\s*$/.exec(String(text));
  if (!m) return null;
  const pid = Number(m[1]);
  if (pid <= 0 || pid > 2147483647) return null;
  return { pid, seq: Number(m[2]), key: `${m[1]}:${m[2]}` };
}

// {"path": non-empty text, "ts": seconds since 1970}, or null.
function parseOpenRequest(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (_) {
    return null;
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  if (typeof value.path !== 'string' || value.path === '') return null;
  if (typeof value.ts !== 'number' || !Number.isFinite(value.ts)) return null;
  return { path: value.path, ts: value.ts };
}

// The shell pid named first in an active-terminal text ("" pieces dropped), or null.
function tokenPid(text) {
  const first = String(text).split(':').filter((p) => p !== '')[0];
  return first !== undefined && /^\d+$/.test(first) ? Number(first) : null;
}

function samePath(a, b) {
  const strip = (p) => nodePath.resolve(p).replace(/[\\/]+$/, '');
  return strip(a) === strip(b);
}

class FocusBridge {
  constructor(options) {
    this.vscode = options.vscode;
    this.fs = options.fs || nodeFs;
    this.dir = options.dataDir || defaultDataDir();
    this.hostPid = options.hostPid || process.pid;
    this.now = options.now || (() => Date.now() / 1000);
    this.setInterval = options.setInterval || setInterval;
    this.clearInterval = options.clearInterval || clearInterval;
    this.watch = options.watch || ((dir, fn) => this.fs.watch(dir, fn));
    this.isAlive = options.isAlive || isAlive;
    this.subscriptions = [];
    this.watcher = null;
    this.timer = null;
    this.lastManifest = null;
    this.lastFocusKey = null;
    this.lastOpenKey = null;
    this.manifestPath = nodePath.join(this.dir, `terminals-${this.hostPid}.json`);
  }

  // Everything start() kicks off, for callers that want to wait for it.
  start() {
    // Without the folder nothing can be reported; the app shows no ring then.
    this.ensureDir();
    this.pruneDeadManifests();
    // A request already on disk belongs to a jump made before this window started.
    const pending = parseFocusRequest(this.read(FOCUS_REQUEST) || '');
    if (pending) this.lastFocusKey = pending.key;

    const win = this.vscode.window;
    const on = (event, fn) => {
      if (typeof event === 'function') this.subscriptions.push(event(fn));
    };
    on(win.onDidOpenTerminal, () => this.refreshManifest());
    on(win.onDidCloseTerminal, () => this.refreshManifest());
    on(win.onDidChangeActiveTerminal, (terminal) => this.activeChanged(terminal));
    on(win.onDidChangeWindowState, (state) => this.windowStateChanged(state));

    try {
      this.watcher = this.watch(this.dir, (_event, name) => this.fileChanged(name));
      if (this.watcher && typeof this.watcher.on === 'function') {
        this.watcher.on('error', () => {});
      }
    } catch (_) {
      this.watcher = null;  // the periodic pass below still picks requests up
    }
    this.timer = this.setInterval(() => this.tick(), REFRESH_MS);

    const focused = !win.state || win.state.focused;
    return Promise.all([
      this.refreshManifest(),
      this.handleOpenRequest(),
      focused ? this.reportIfDifferent(win.activeTerminal) : Promise.resolve(),
    ]);
  }

  dispose() {
    for (const s of this.subscriptions) {
      try {
        s.dispose();
      } catch (_) {
        // an editor that already tore it down
      }
    }
    this.subscriptions = [];
    if (this.watcher) this.watcher.close();
    this.watcher = null;
    if (this.timer) this.clearInterval(this.timer);
    this.timer = null;
    try {
      this.fs.unlinkSync(this.manifestPath);
    } catch (_) {
      // already gone
    }
  }

  tick() {
    return Promise.all([this.refreshManifest(), this.handleFocusRequest(), this.handleOpenRequest()]);
  }

  fileChanged(name) {
    if (name === FOCUS_REQUEST) return this.handleFocusRequest();
    if (name === OPEN_REQUEST) return this.handleOpenRequest();
    if (name == null) return Promise.all([this.handleFocusRequest(), this.handleOpenRequest()]);
    return Promise.resolve();
  }

  activeChanged(terminal) {
    const win = this.vscode.window;
    const tasks = [this.refreshManifest()];
    if (terminal && (!win.state || win.state.focused)) tasks.push(this.report(terminal));
    return Promise.all(tasks);
  }

  // Coming back to a window whose terminal is not the one last reported (the user
  // was in another window) makes this window's active terminal the focused one.
  windowStateChanged(state) {
    if (!state || !state.focused) return Promise.resolve();
    return this.reportIfDifferent(this.vscode.window.activeTerminal);
  }

  async terminals() {
    const list = this.vscode.window.terminals || [];
    return Promise.all(list.map(async (terminal) => ({ terminal, pid: await shellPid(terminal) })));
  }

  // Every terminal keeps its place, one without a process too: the app tells
  // two terminals of one name apart by where they stand in the list.
  async refreshManifest() {
    const entries = (await this.terminals()).map((t) => ({ pid: t.pid, name: String(t.terminal.name || '') }));
    const text = JSON.stringify(entries);
    if (text === this.lastManifest) return;
    if (this.write(this.manifestPath, text)) this.lastManifest = text;
  }

  async report(terminal) {
    const pid = await shellPid(terminal);
    if (pid === null) return false;
    return this.write(nodePath.join(this.dir, ACTIVE_TERMINAL), `${pid}:${this.hostPid}:${Date.now()}`);
  }

  async reportIfDifferent(terminal) {
    if (!terminal) return false;
    const pid = await shellPid(terminal);
    if (pid === null || tokenPid(this.read(ACTIVE_TERMINAL) || '') === pid) return false;
    return this.report(terminal);
  }

  async handleFocusRequest() {
    const file = nodePath.join(this.dir, FOCUS_REQUEST);
    const request = parseFocusRequest(this.read(FOCUS_REQUEST) || '');
    if (!request || request.key === this.lastFocusKey) return false;
    const age = this.now() - this.mtime(file);
    this.lastFocusKey = request.key;
    if (age > FOCUS_REQUEST_MAX_AGE_S) return false;
    const match = (await this.terminals()).find((t) => t.pid === request.pid);
    if (!match) return false;  // another window's terminal
    match.terminal.show(false);
    await this.report(match.terminal);
    return true;
  }

  async handleOpenRequest() {
    const request = parseOpenRequest(this.read(OPEN_REQUEST) || '');
    if (!request) return false;
    const key = `${request.ts}|${request.path}`;
    if (key === this.lastOpenKey) return false;
    this.lastOpenKey = key;
    const age = this.now() - request.ts;
    if (age < -5 || age > OPEN_REQUEST_MAX_AGE_S) return false;
    const folders = (this.vscode.workspace && this.vscode.workspace.workspaceFolders) || [];
    const mine = folders.some((f) => f.uri && f.uri.scheme === 'file' && samePath(f.uri.fsPath, request.path));
    if (!mine || !this.isDirectory(request.path)) return false;
    const terminal = this.vscode.window.createTerminal({ cwd: request.path });
    terminal.show(false);
    return true;
  }

  // Manifests of editor windows that are gone would name dead shells.
  pruneDeadManifests() {
    let names = [];
    try {
      names = this.fs.readdirSync(this.dir);
    } catch (_) {
      return;
    }
    for (const name of names) {
      const m = MANIFEST.exec(name);
      if (!m || Number(m[1]) === this.hostPid || this.isAlive(Number(m[1]))) continue;
      try {
        this.fs.unlinkSync(nodePath.join(this.dir, name));
      } catch (_) {
        // another window pruned it first
      }
    }
  }

  // A small regular file's text, or null. Opened without following a link and
  // without waiting: a FIFO or device put in its place (even between two
  // looks) must not hold the editor's extension host; it is then seen for what
  // it is and left unread. At most MAX_REQUEST_BYTES are taken in.
  read(name) {
    const c = nodeFs.constants;
    let fd;
    try {
      fd = this.fs.openSync(nodePath.join(this.dir, name), c.O_RDONLY | c.O_NONBLOCK | c.O_NOFOLLOW | c.O_NOCTTY);
      const st = this.fs.fstatSync(fd);
      if (!st.isFile() || st.size > MAX_REQUEST_BYTES) return null;
      const buffer = Buffer.alloc(MAX_REQUEST_BYTES + 1);
      let length = 0;
      let n;
      while (length < buffer.length && (n = this.fs.readSync(fd, buffer, length, buffer.length - length, null)) > 0) {
        length += n;
      }
      return length > MAX_REQUEST_BYTES ? null : buffer.toString('utf8', 0, length);
    } catch (_) {
      return null;
    } finally {
      if (fd !== undefined) this.fs.closeSync(fd);
    }
  }

  mtime(file) {
    try {
      return this.fs.lstatSync(file).mtimeMs / 1000;
    } catch (_) {
      return 0;
    }
  }

  isDirectory(p) {
    try {
      return this.fs.statSync(p).isDirectory();
    } catch (_) {
      return false;
    }
  }

  // The data folder, made private: terminal names carry task titles. A folder
  // of ours left open (an older version made it 0755) is closed to others; one
  // that is a link or another user's is not used (false), as the app does not.
  ensureDir() {
    const c = nodeFs.constants;
    try {
      this.fs.mkdirSync(this.dir, { recursive: true, mode: 0o700 });
    } catch (_) {
      // there already, or cannot be made: the look below decides
    }
    let fd;
    try {
      fd = this.fs.openSync(this.dir, c.O_RDONLY | c.O_DIRECTORY | c.O_NOFOLLOW);
      const st = this.fs.fstatSync(fd);
      if (!st.isDirectory() || (typeof process.getuid === 'function' && st.uid !== process.getuid())) return false;
      if ((st.mode & 0o077) !== 0) this.fs.fchmodSync(fd, 0o700);
      return true;
    } catch (_) {
      return false;
    } finally {
      if (fd !== undefined) this.fs.closeSync(fd);
    }
  }

  // Whole and atomic, so the app never reads half a file; readable by the user
  // alone. The temporary file has a name no one can guess and is made new
  // (never opened through a link or over a file someone put there); the rename
  // then replaces whatever is at `file`, a link included, without following it.
  write(file, text) {
    if (!this.ensureDir()) return false;
    const c = nodeFs.constants;
    const tmp = `${file}.tmp-${this.hostPid}-${require('crypto').randomBytes(8).toString('hex')}`;
    let fd;
    let made = false;
    try {
      fd = this.fs.openSync(tmp, c.O_WRONLY | c.O_CREAT | c.O_EXCL | c.O_NOFOLLOW, 0o600);
      made = true;
      this.fs.writeFileSync(fd, text);
      this.fs.closeSync(fd);
      fd = undefined;
      this.fs.renameSync(tmp, file);
      return true;
    } catch (_) {
      if (fd !== undefined) this.fs.closeSync(fd);
      try {
        if (made) this.fs.unlinkSync(tmp);
      } catch (__) {
        // already gone
      }
      return false;
    }
  }
}

async function shellPid(terminal) {
  try {
    const pid = await terminal.processId;
    return Number.isInteger(pid) && pid > 0 ? pid : null;
  } catch (_) {
    return null;
  }
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return e.code === 'EPERM';
  }
}

let bridge = null;

function activate(context) {
  const vscode = require('vscode');
  bridge = new FocusBridge({ vscode });
  context.subscriptions.push({ dispose: () => bridge && bridge.dispose() });
  return bridge.start();
}

function deactivate() {
  if (bridge) bridge.dispose();
  bridge = null;
}

module.exports = {
  activate,
  deactivate,
  FocusBridge,
  parseFocusRequest,
  parseOpenRequest,
  tokenPid,
  defaultDataDir,
};
