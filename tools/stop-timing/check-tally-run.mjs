// Checks one capture run that had the status hook wired: the events log's
// token totals must equal the client's own tally, the newest "cost-state"
// record of the run's transcript (a running total across resumes).
// Usage: node check-tally-run.mjs EVENTS_JSONL PROJECTS_DIR
import fs from 'node:fs';
import path from 'node:path';

const [logFile, projects] = process.argv.slice(2);
const kinds = [['tok_in', 'inputTokens'], ['tok_out', 'outputTokens'],
               ['tok_cache_w', 'cacheCreationInputTokens'], ['tok_cache_r', 'cacheReadInputTokens']];

const logged = Object.fromEntries(kinds.map(([k]) => [k, 0]));
const byEvent = {};
for (const line of fs.readFileSync(logFile, 'utf8').split('\n')) {
  if (!line) continue;
  const e = JSON.parse(line);
  for (const [k] of kinds) logged[k] += e[k] || 0;
  byEvent[e.event] = (byEvent[e.event] || 0) + 1;
}

let tally = null;
for (const dir of fs.readdirSync(projects)) {
  for (const name of fs.readdirSync(path.join(projects, dir))) {
    if (!name.endsWith('.jsonl')) continue;
    for (const line of fs.readFileSync(path.join(projects, dir, name), 'utf8').split('\n')) {
      if (line.includes('"cost-state"')) tally = JSON.parse(line);
    }
  }
}
if (!tally) {
  console.log('check: no cost-state record');
  process.exit(1);
}
const want = Object.fromEntries(kinds.map(([k]) => [k, 0]));
for (const use of Object.values(tally.modelUsage)) for (const [k, c] of kinds) want[k] += use[c] || 0;
const same = kinds.every(([k]) => logged[k] === want[k]);
console.log(`check: ${same ? 'ok' : 'DIFFERENT'}: log ${JSON.stringify(logged)} client ${JSON.stringify(want)} lines ${JSON.stringify(byEvent)}`);
process.exit(same ? 0 : 1);
