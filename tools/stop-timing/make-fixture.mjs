// Turns one capture.sh run into a test fixture folder: the hook payloads in
// order, the status-line JSON (with --statusline), the transcript without its
// bulky records, the 2.1.347 model-calls record, ~/.claude.json after each
// exit, and status-timeline.txt. Paths are rewritten: the run's home becomes
// /home/dev (project /home/dev/proj) and this repository /home/dev/glimmerpod;
// the API key's tail, machineID and userID in ~/.claude.json are replaced.
// Everything else is kept as the client wrote it.
// Usage: node make-fixture.mjs RUNDIR FIXTUREDIR [--statusline] [--no-transcript]
import fs from 'node:fs';
import path from 'node:path';

const [run, dest, ...flags] = process.argv.slice(2);
const runDir = path.resolve(run);
const home = path.join(runDir, 'home');
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const projectKey = (dir) => dir.replace(/[^A-Za-z0-9]/g, '-');
const rewrite = (text) => text
  .split(projectKey(path.join(home, 'proj'))).join('-home-dev-proj')
  .split(home).join('/home/dev')
  .split(repo).join('/home/dev/glimmerpod');
const write = (name, text) => fs.writeFileSync(path.join(dest, name), rewrite(text));

fs.mkdirSync(dest, { recursive: true });
const captured = path.join(home, 'captured');
const payloads = fs.readdirSync(captured).filter((n) => /^\d+-\w+\.json$/.test(n)).sort();
for (const name of payloads) write(name, fs.readFileSync(path.join(captured, name), 'utf8'));

if (flags.includes('--statusline')) {
  const dir = path.join(captured, 'statusline');
  for (const name of fs.readdirSync(dir).filter((n) => n.endsWith('.json')).sort()) {
    write(`statusline-${name}`, fs.readFileSync(path.join(dir, name), 'utf8'));
  }
}

// Transcript records left out: attachments and the api-request* records
// (tens of kilobytes each: the request shapes and the system prompt).
const bulkyTypes = new Set(['attachment']);
const bulky = { has: (type) => bulkyTypes.has(type) || type.startsWith('api-request') };
const projects = path.join(home, '.claude/projects', projectKey(path.join(home, 'proj')));
if (!flags.includes('--no-transcript')) {
  const transcripts = fs.readdirSync(projects).filter((n) => n.endsWith('.jsonl'));
  for (const name of transcripts) {
    const kept = fs.readFileSync(path.join(projects, name), 'utf8').split('\n')
      .filter((line) => line && !bulky.has(JSON.parse(line).type));
    write(transcripts.length === 1 ? 'transcript.jsonl' : name, `${kept.join('\n')}\n`);
  }
  for (const name of fs.readdirSync(projects)) {
    const record = path.join(projects, name, 'subagents/model-calls/calls.jsonl.record');
    if (fs.existsSync(record)) write('model-calls.jsonl.record', fs.readFileSync(record, 'utf8'));
  }
}

const exits = fs.readdirSync(runDir).filter((n) => /^claude-json-after-exit-\d+\.json$/.test(n)).sort();
for (const name of exits) {
  let text = fs.readFileSync(path.join(runDir, name), 'utf8');
  const data = JSON.parse(text);
  for (const key of data.customApiKeyResponses?.approved || []) text = text.split(`"${key}"`).join('"<api key tail>"');
  for (const field of ['machineID', 'userID']) {
    if (data[field]) text = text.split(`"${data[field]}"`).join(`"<${field}>"`);
  }
  write(exits.length === 1 ? 'claude-json-after-exit.json' : name, text);
}

// The timeline: what the script did (mark), each hook with the session
// file's status at its start, the session file's status changes (at its
// statusUpdatedAt), status-line calls, and transcript records (the bulky
// ones only counted), in ms from the first line.
const sessionsAt = (n, event) => {
  const file = path.join(captured, `${n}-${event}.sessions`);
  const lines = fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  return lines.map((l) => { try { return JSON.parse(l).status; } catch { return '?'; } }).join(',') || 'none';
};
const lines = [];
for (const line of fs.readFileSync(path.join(captured, 'timeline.log'), 'utf8').split('\n')) {
  const m = line.match(/^(\d+) (.*)$/);
  if (!m) continue;
  let what = m[2];
  const hook = what.match(/^hook (\d+) (\w+)$/);
  if (hook) what = `hook ${hook[1]}-${hook[2]}.json (session file status: ${sessionsAt(hook[1], hook[2])})`;
  if (what.startsWith('statusline ')) what = `statusLine command called (statusline-${what.split(' ')[1]}.json)`;
  lines.push([Number(m[1]), what]);
}
let skipped = 0;
let skippedAt = 0;
for (const line of fs.readFileSync(path.join(runDir, 'poll.log'), 'utf8').split('\n')) {
  const m = line.match(/^(\d+) (\w+) (\S+) (.*)$/);
  if (!m) continue;
  const [, t, kind, who, rest] = m;
  if (kind === 'status') lines.push([Number(t), `session file status -> ${rest.split(' ')[0]}`]);
  else if (kind === 'session' && rest === 'gone') lines.push([Number(t), 'session file removed']);
  else if (kind === 'transcript') {
    const type = rest.split(' ')[0];
    if (bulky.has(type) || ['mode', 'permission-mode', 'atis-latch', 'tools-used', 'last-prompt', 'file-history-snapshot'].includes(type)) {
      skipped++; skippedAt = Number(t);
      continue;
    }
    if (skipped) { lines.push([skippedAt, `transcript: ${skipped} other records`]); skipped = 0; }
    lines.push([Number(t), `transcript: ${rest}`]);
  }
}
lines.sort((a, b) => a[0] - b[0]);
const t0 = lines[0][0];
write('status-timeline.txt', `${lines.map(([t, what]) => `${String(t - t0).padStart(6)} ms  ${what}`).join('\n')}\n`);
