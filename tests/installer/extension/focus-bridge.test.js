'use strict';
// The editor extension's logic against a small stand-in for the editor's API and
// a real temporary data folder. Run with: node --test tests/installer/extension/
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const Module = require('module');

const EXTENSION = path.join(__dirname, '..', '..', '..', 'companions', 'vscode-extension', 'extension.js');
const ext = require(EXTENSION);

const HOST = 7001;

function terminal(pid, name) {
  return {
    name,
    processId: Promise.resolve(pid),
    shows: [],
    show(preserveFocus) {
      this.shows.push(preserveFocus);
    },
  };
}

// Just enough of the editor's API: terminals, folders, window focus and events.
function fakeEditor({ terminals = [], folders = [], focused = true } = {}) {
  const listeners = {};
  const event = (name) => (fn) => {
    (listeners[name] = listeners[name] || []).push(fn);
    return { dispose: () => { listeners[name] = listeners[name].filter((f) => f !== fn); } };
  };
  const created = [];
  const window = {
    terminals,
    activeTerminal: terminals[0],
    state: { focused },
    onDidOpenTerminal: event('open'),
    onDidCloseTerminal: event('close'),
    onDidChangeActiveTerminal: event('active'),
    onDidChangeWindowState: event('state'),
    createTerminal(options) {
      const t = terminal(undefined, 'new');
      created.push({ options, terminal: t });
      return t;
    },
  };
  const workspace = { workspaceFolders: folders.map((p) => ({ uri: { scheme: 'file', fsPath: p } })) };
  return {
    api: { window, workspace },
    created,
    listeners,
    fire: (name, arg) => Promise.all((listeners[name] || []).map((fn) => fn(arg))),
  };
}

const made = [];
function tempDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gp-ext-'));
  made.push(dir);
  return dir;
}
test.after(() => made.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true })));

function bridgeFor(editor, dir, extra = {}) {
  return new ext.FocusBridge({
    vscode: editor.api,
    dataDir: dir,
    hostPid: HOST,
    setInterval: () => 1,
    clearInterval: () => {},
    watch: () => null,
    ...extra,
  });
}

const readJson = (file) => JSON.parse(fs.readFileSync(file, 'utf8'));
const activeText = (dir) => fs.readFileSync(path.join(dir, 'active-terminal'), 'utf8');

test('focus request texts', () => {
  const cases = [
    ['4242:7', { pid: 4242, seq: 7 }],
    ['4242:7\n', { pid: 4242, seq: 7 }],
    ['1:0', { pid: 1, seq: 0 }],
    ['4242', null],
    ['abc:1', null],
    ['0:1', null],
    ['-5:1', null],
    ['4242:x', null],
    ['99999999999:1', null],
    ['', null],
  ];
  for (const [text, want] of cases) {
    const got = ext.parseFocusRequest(text);
    assert.deepEqual(got && { pid: got.pid, seq: got.seq }, want, JSON.stringify(text));
  }
});

test('open-terminal request texts', () => {
  const cases = [
    ['{"path":"/p","ts":12.5}', { path: '/p', ts: 12.5 }],
    ['{"ts":1,"path":"/a b"}', { path: '/a b', ts: 1 }],
    ['{"path":"","ts":1}', null],
    ['{"path":"/p"}', null],
    ['{"path":"/p","ts":"1"}', null],
    ['["/p",1]', null],
    ['not json', null],
  ];
  for (const [text, want] of cases) assert.deepEqual(ext.parseOpenRequest(text), want, text);
});

test('manifest lists every terminal in the editor\'s order, follows events, goes on dispose', async () => {
  const dir = tempDir();
  const editor = fakeEditor({ terminals: [terminal(501, '✳ claude'), terminal(undefined, 'starting'), terminal(502, 'zsh')] });
  const bridge = bridgeFor(editor, dir);
  await bridge.start();
  const manifest = path.join(dir, `terminals-${HOST}.json`);
  assert.deepEqual(readJson(manifest),
    [{ pid: 501, name: '✳ claude' }, { pid: null, name: 'starting' }, { pid: 502, name: 'zsh' }],
    'a terminal without a process keeps its place');

  editor.api.window.terminals.push(terminal(503, 'node'));
  await editor.fire('open');
  assert.deepEqual(readJson(manifest).map((e) => e.pid), [501, null, 502, 503]);
  editor.api.window.terminals.splice(0, 1);
  await editor.fire('close');
  assert.deepEqual(readJson(manifest).map((e) => e.pid), [null, 502, 503]);

  bridge.dispose();
  assert.equal(fs.existsSync(manifest), false);
  assert.equal(Object.values(editor.listeners).flat().length, 0, 'event subscriptions released');
});

test('manifests of dead editor windows are pruned, live ones and other files kept', async () => {
  const dir = tempDir();
  for (const name of ['terminals-111.json', 'terminals-222.json', 'terminals-x.json', 'state-pts1']) {
    fs.writeFileSync(path.join(dir, name), '[]');
  }
  await bridgeFor(fakeEditor(), dir, { isAlive: (pid) => pid === 222 }).start();
  assert.deepEqual(fs.readdirSync(dir).sort(),
    ['state-pts1', 'terminals-222.json', `terminals-${HOST}.json`, 'terminals-x.json']);
});

test('a focus request focuses only this window\'s terminal, once, while fresh', async () => {
  const dir = tempDir();
  const mine = terminal(4242, 'claude');
  const editor = fakeEditor({ terminals: [terminal(100, 'zsh'), mine], focused: false });
  let now = Date.now() / 1000;
  const bridge = bridgeFor(editor, dir, { now: () => now });
  await bridge.start();
  const request = (text) => fs.writeFileSync(path.join(dir, 'focus-request'), text);

  request('4242:1');
  assert.equal(await bridge.fileChanged('focus-request'), true);
  assert.deepEqual(mine.shows, [false], 'shown and given the keyboard focus');
  assert.equal(ext.tokenPid(activeText(dir)), 4242);
  assert.match(activeText(dir), new RegExp(`^4242:${HOST}:\\d+$`));

  assert.equal(await bridge.fileChanged('focus-request'), false, 'the same request is not acted on twice');
  request('9999:2');
  assert.equal(await bridge.fileChanged('focus-request'), false, 'another window\'s shell');
  request('garbage');
  assert.equal(await bridge.fileChanged('focus-request'), false);
  request('4242:3');
  now += 60;
  assert.equal(await bridge.fileChanged('focus-request'), false, 'a stale request');
  assert.deepEqual(mine.shows, [false]);
});

test('a request already on disk at start belongs to an earlier jump', async () => {
  const dir = tempDir();
  fs.writeFileSync(path.join(dir, 'focus-request'), '4242:9');
  const mine = terminal(4242, 'claude');
  const bridge = bridgeFor(fakeEditor({ terminals: [mine] }), dir);
  await bridge.start();
  await bridge.tick();
  assert.deepEqual(mine.shows, []);
});

test('the active terminal is reported from a focused window only', async () => {
  const dir = tempDir();
  const a = terminal(301, 'a');
  const b = terminal(302, 'b');
  const editor = fakeEditor({ terminals: [a, b], focused: true });
  await bridgeFor(editor, dir).start();
  assert.equal(ext.tokenPid(activeText(dir)), 301, 'reported at start');

  await editor.fire('active', b);
  assert.equal(ext.tokenPid(activeText(dir)), 302);

  editor.api.window.state.focused = false;
  await editor.fire('active', a);
  assert.equal(ext.tokenPid(activeText(dir)), 302, 'an unfocused window reports nothing');
});

test('regaining window focus reports only a different terminal', async () => {
  const dir = tempDir();
  const a = terminal(301, 'a');
  const editor = fakeEditor({ terminals: [a], focused: false });
  await bridgeFor(editor, dir).start();
  const file = path.join(dir, 'active-terminal');
  assert.equal(fs.existsSync(file), false);

  fs.writeFileSync(file, '777:1:1');  // another window's terminal
  await editor.fire('state', { focused: true });
  assert.equal(ext.tokenPid(activeText(dir)), 301);
  const token = activeText(dir);
  await editor.fire('state', { focused: true });
  assert.equal(activeText(dir), token, 'same terminal: the token stays, so the app sees no change');
  await editor.fire('state', { focused: false });
  assert.equal(activeText(dir), token);
});

test('an open-terminal request opens a terminal in the matching folder only', async () => {
  const dir = tempDir();
  const project = tempDir();
  const now = 1000000;
  const cases = [
    { name: 'fresh, my folder', req: { path: project, ts: now - 2 }, opens: true },
    { name: 'trailing slash', req: { path: project + '/', ts: now - 2 }, opens: true },
    { name: 'another folder', req: { path: dir, ts: now - 2 }, opens: false },
    { name: 'stale', req: { path: project, ts: now - 600 }, opens: false },
    { name: 'missing folder', req: { path: path.join(project, 'gone'), ts: now }, opens: false, folder: path.join(project, 'gone') },
  ];
  for (const c of cases) {
    fs.writeFileSync(path.join(dir, 'open-terminal-request'), JSON.stringify(c.req));
    const editor = fakeEditor({ folders: [c.folder || project] });
    await bridgeFor(editor, dir, { now: () => now }).start();
    assert.equal(editor.created.length, c.opens ? 1 : 0, c.name);
    if (c.opens) {
      assert.equal(editor.created[0].options.cwd, c.req.path, c.name);
      assert.deepEqual(editor.created[0].terminal.shows, [false], c.name);
    }
  }
});

test('an open-terminal request is acted on once per request', async () => {
  const dir = tempDir();
  const project = tempDir();
  const editor = fakeEditor({ folders: [project] });
  const now = 5000;
  const bridge = bridgeFor(editor, dir, { now: () => now });
  await bridge.start();
  fs.writeFileSync(path.join(dir, 'open-terminal-request'), JSON.stringify({ path: project, ts: now }));
  await bridge.fileChanged('open-terminal-request');
  await bridge.tick();
  assert.equal(editor.created.length, 1);
});

test('a real folder watch delivers the focus request', async () => {
  const dir = tempDir();
  const mine = terminal(4242, 'claude');
  let shown;
  const done = new Promise((resolve) => { shown = resolve; });
  mine.show = (p) => { mine.shows.push(p); shown(); };
  const bridge = new ext.FocusBridge({
    vscode: fakeEditor({ terminals: [mine], focused: false }).api,
    dataDir: dir,
    hostPid: HOST,
    setInterval: () => 1,
    clearInterval: () => {},
  });
  await bridge.start();
  const tmp = path.join(dir, 'focus-request.tmp');
  fs.writeFileSync(tmp, '4242:1');
  fs.renameSync(tmp, path.join(dir, 'focus-request'));
  await done;
  bridge.dispose();
  assert.deepEqual(mine.shows, [false]);
});

test('activate wires the editor\'s module and the home data folder', async () => {
  const home = tempDir();
  const editor = fakeEditor({ terminals: [terminal(811, 'claude')] });
  const load = Module._load;
  const savedHome = process.env.HOME;
  Module._load = function (request, ...rest) {
    return request === 'vscode' ? editor.api : load.call(this, request, ...rest);
  };
  process.env.HOME = home;
  try {
    const context = { subscriptions: [] };
    await ext.activate(context);
    const dir = path.join(home, '.claude', 'glimmerpod');
    const manifest = path.join(dir, `terminals-${process.pid}.json`);
    assert.deepEqual(readJson(manifest), [{ pid: 811, name: 'claude' }]);
    assert.equal(ext.tokenPid(activeText(dir)), 811);
    context.subscriptions.forEach((s) => s.dispose());
    ext.deactivate();
    assert.equal(fs.existsSync(manifest), false);
  } finally {
    Module._load = load;
    process.env.HOME = savedHome;
  }
});

// Terminal names carry task titles: the folder is the user's alone, and so is
// every file written into it, whoever made the folder first.
test('the data folder and every file written there are the user\'s alone', async () => {
  const mode = (p) => fs.lstatSync(p).mode & 0o777;
  const cases = [
    { name: 'made by the extension', plant: () => {} },
    {
      name: 'left open by an older version, with its files',
      plant: (dir) => {
        fs.mkdirSync(dir, { recursive: true, mode: 0o755 });
        fs.chmodSync(dir, 0o755);
        fs.writeFileSync(path.join(dir, 'active-terminal'), '1:1:1', { mode: 0o644 });
        fs.writeFileSync(path.join(dir, `terminals-${HOST}.json`), '[]', { mode: 0o644 });
      },
    },
  ];
  for (const c of cases) {
    const home = tempDir();
    const dir = path.join(home, '.claude', 'glimmerpod');
    c.plant(dir);
    const editor = fakeEditor({ terminals: [terminal(601, '✳ Rotate prod DB password'), terminal(602, 'zsh')] });
    await bridgeFor(editor, dir).start();
    await editor.fire('active', editor.api.window.terminals[1]);
    assert.equal(mode(dir), 0o700, c.name);
    for (const name of ['active-terminal', `terminals-${HOST}.json`]) {
      assert.equal(mode(path.join(dir, name)), 0o600, `${c.name}: ${name}`);
    }
    assert.equal(ext.tokenPid(activeText(dir)), 602, c.name);
    assert.deepEqual(fs.readdirSync(dir).filter((n) => n.includes('.tmp-')), [], `${c.name}: no temporary file left`);
  }
});

// Links planted where the extension writes: at a file's own name, at the
// temporary names an older version used, and the data folder itself. Nothing
// behind a link is touched.
test('nothing is written through a planted link', async () => {
  const dir = tempDir();
  const victims = tempDir();
  const victim = (name) => {
    const file = path.join(victims, name);
    fs.writeFileSync(file, 'precious');
    return file;
  };
  const plant = (name, target) => fs.symlinkSync(target, path.join(dir, name));
  plant('active-terminal', victim('a'));
  plant(`terminals-${HOST}.json`, victim('b'));
  plant(`active-terminal.tmp-${HOST}`, victim('c'));
  plant(`terminals-${HOST}.json.tmp-${HOST}`, victim('d'));
  const editor = fakeEditor({ terminals: [terminal(701, 'claude')] });
  await bridgeFor(editor, dir).start();
  for (const name of ['a', 'b', 'c', 'd']) {
    assert.equal(fs.readFileSync(path.join(victims, name), 'utf8'), 'precious', `${name} is left as it was`);
  }
  assert.ok(fs.lstatSync(path.join(dir, 'active-terminal')).isFile(), 'the link is replaced by our own file');
  assert.equal(ext.tokenPid(activeText(dir)), 701);
  assert.deepEqual(readJson(path.join(dir, `terminals-${HOST}.json`)), [{ pid: 701, name: 'claude' }]);

  // A data folder that is a link: not used at all, as the app does not use it.
  const home = tempDir();
  const elsewhere = tempDir();
  fs.mkdirSync(path.join(home, '.claude'));
  fs.symlinkSync(elsewhere, path.join(home, '.claude', 'glimmerpod'));
  const linked = bridgeFor(fakeEditor({ terminals: [terminal(702, 'claude')] }), path.join(home, '.claude', 'glimmerpod'));
  await linked.start();
  linked.dispose();
  assert.deepEqual(fs.readdirSync(elsewhere), []);
});

// A FIFO where a request belongs, there from the start or put there between
// the extension's look at the file and its read, would block the editor's
// whole extension host on the read. Run in a process of its own, so that a
// block shows as a timeout rather than a hung test run.
test('a FIFO in a request\'s place never blocks the extension host', () => {
  const dir = tempDir();
  const script = `
    const fs = require('fs');
    const path = require('path');
    const { execFileSync } = require('child_process');
    const ext = require(${JSON.stringify(EXTENSION)});
    const dir = ${JSON.stringify(dir)};
    const fifo = (name) => execFileSync('mkfifo', [path.join(dir, name)]);
    // A FIFO takes the file's place once the file has been looked at.
    const swapping = Object.assign({}, fs, {
      statSync(p, ...rest) {
        const st = fs.statSync(p, ...rest);
        if (p === path.join(dir, 'focus-request') && st.isFile()) {
          fs.unlinkSync(p);
          fifo('focus-request');
        }
        return st;
      },
    });
    const editor = { window: { terminals: [], state: { focused: false } }, workspace: {} };
    const out = {};
    fs.writeFileSync(path.join(dir, 'focus-request'), '4242:1');
    const swapped = new ext.FocusBridge({ vscode: editor, dataDir: dir, hostPid: 7001, fs: swapping });
    out.swapped = swapped.read('focus-request');
    fs.rmSync(path.join(dir, 'focus-request'), { force: true });
    fifo('focus-request');
    fifo('open-terminal-request');
    const plain = new ext.FocusBridge({ vscode: editor, dataDir: dir, hostPid: 7001, setInterval: () => 1,
                                        clearInterval: () => {}, watch: () => null });
    plain.start().then(() => plain.tick()).then(() => {
      out.fifo = plain.read('focus-request');
      console.log(JSON.stringify(out));
    });
  `;
  const run = require('child_process').spawnSync(process.execPath, ['-e', script], { timeout: 10000, encoding: 'utf8' });
  assert.equal(run.signal, null, 'the extension host was held on a FIFO');
  assert.equal(run.status, 0, run.stderr);
  const out = JSON.parse(run.stdout);
  assert.ok(out.swapped === '4242:1' || out.swapped === null, JSON.stringify(out.swapped));
  assert.equal(out.fifo, null);
});
