// For capture.sh: every 100 ms, reads ~/.claude/sessions/*.json and the
// transcripts under ~/.claude/projects, and appends to OUTFILE
//   <epoch ms> session <pid> status=<status> <the file's JSON>   (when anything but updatedAt changed)
//   <statusUpdatedAt> status <pid> <status> (polled +<ms>)       (when the status changed)
//   <epoch ms> session <pid> gone
//   <epoch ms> transcript <file> <type>[/<subtype>] [compact-summary]   (each new record)
// Usage: node poll-sessions.mjs HOME OUTFILE   (stops on SIGTERM)
import fs from 'node:fs';
import path from 'node:path';

const home = process.argv[2];
const outFile = process.argv[3];
const sessions = path.join(home, '.claude/sessions');
const projects = path.join(home, '.claude/projects');
const lastSession = new Map();
const lastStatus = new Map();
const transcriptLength = new Map();

const out = (line) => fs.appendFileSync(outFile, `${Date.now()} ${line}\n`);

function list(dir, suffix) {
  try { return fs.readdirSync(dir).filter((n) => n.endsWith(suffix)).map((n) => path.join(dir, n)); } catch { return []; }
}

function walk(dir) {
  let files = [];
  let entries = [];
  try { entries = fs.readdirSync(dir, { withFileTypes: true }); } catch { return files; }
  for (const e of entries) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) files = files.concat(walk(p));
    else if (e.name.endsWith('.jsonl')) files.push(p);
  }
  return files;
}

function pollSessions() {
  const present = new Set();
  for (const file of list(sessions, '.json')) {
    let text;
    try { text = fs.readFileSync(file, 'utf8'); } catch { continue; }
    let data;
    try { data = JSON.parse(text); } catch { continue; }
    const pid = path.basename(file, '.json');
    present.add(pid);
    const { updatedAt, ...rest } = data;
    const key = JSON.stringify(rest);
    if (lastSession.get(pid) !== key) {
      lastSession.set(pid, key);
      out(`session ${pid} status=${data.status} ${text.trim()}`);
    }
    if (data.status !== undefined && lastStatus.get(pid) !== data.status) {
      lastStatus.set(pid, data.status);
      const at = data.statusUpdatedAt || Date.now();
      fs.appendFileSync(outFile, `${at} status ${pid} ${data.status} (polled +${Date.now() - at})\n`);
    }
  }
  for (const pid of [...lastSession.keys()]) {
    if (!present.has(pid)) { lastSession.delete(pid); lastStatus.delete(pid); out(`session ${pid} gone`); }
  }
}

function pollTranscripts() {
  for (const file of walk(projects)) {
    let text;
    try { text = fs.readFileSync(file, 'utf8'); } catch { continue; }
    const from = transcriptLength.get(file) || 0;
    const end = text.lastIndexOf('\n') + 1;
    if (end <= from) continue;
    transcriptLength.set(file, end);
    for (const line of text.slice(from, end).split('\n')) {
      if (!line) continue;
      let r;
      try { r = JSON.parse(line); } catch { continue; }
      const kind = r.subtype ? `${r.type}/${r.subtype}` : r.type;
      const extra = r.isCompactSummary ? ' compact-summary'
        : r.type === 'assistant' ? ` ${r.message?.stop_reason} ${r.message?.id}` : '';
      out(`transcript ${path.relative(projects, file)} ${kind}${extra}`);
    }
  }
}

const timer = setInterval(() => { pollSessions(); pollTranscripts(); }, 100);
process.on('SIGTERM', () => { clearInterval(timer); pollSessions(); pollTranscripts(); process.exit(0); });
