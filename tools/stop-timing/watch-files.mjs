// Notes, in milliseconds, when the status hook and Claude Code change their
// files during one prompt: the state file turning "done" (the Stop hook has
// started), the transcript first holding the turn's final reply, and the
// events log first holding a "done" line (the hook has finished waiting).
// Usage: node watch-files.mjs HOME OUTFILE   (stops on SIGTERM)
import fs from 'node:fs';
import path from 'node:path';

const home = process.argv[2];
const outFile = process.argv[3];
const data = path.join(home, '.claude/glimmerpod');
const projects = path.join(home, '.claude/projects');
const seen = {};
const now = () => performance.timeOrigin + performance.now();

function note(what) {
  if (seen[what] !== undefined) return;
  seen[what] = now();
  fs.appendFileSync(outFile, `${what} ${seen[what].toFixed(2)}\n`);
}

function read(file) {
  try { return fs.readFileSync(file, 'utf8'); } catch { return ''; }
}

fs.mkdirSync(data, { recursive: true, mode: 0o700 });
fs.mkdirSync(projects, { recursive: true });

fs.watch(data, (event, name) => {
  if (!name) return;
  if (name.startsWith('state-') && read(path.join(data, name)).trim() === 'done') note('state-done');
  if (name === 'events.jsonl' && read(path.join(data, name)).includes('"event":"done"')) note('done-line');
});
fs.watch(projects, { recursive: true }, (event, name) => {
  if (!name || !name.endsWith('.jsonl')) return;
  const text = read(path.join(projects, name));
  if (text.includes('"stop_reason":"end_turn"')) note('final-reply');
});
process.on('SIGTERM', () => process.exit(0));
fs.appendFileSync(outFile, `watching ${now().toFixed(2)}\n`);
