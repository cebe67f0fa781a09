// Checks what the status hook wrote for one background-agent run against the
// stand-in's fixed counts (model-standin.mjs): the first turn's two replies,
// the agent's one reply counted once as an "agent" line, the notification
// turn's one reply (never the first turn again), the user's title kept, the
// roster's tokens and model. Prints one line; exits 1 when a check fails.
// Usage: node check-agent-run.mjs DATADIR PROMPT RUN
import fs from 'node:fs';
import path from 'node:path';

const [data, prompt, run] = process.argv.slice(2);
const problems = [];
const read = (name) => { try { return fs.readFileSync(path.join(data, name), 'utf8'); } catch { return ''; } };
const events = read('events.jsonl').split('\n').filter(Boolean).map((l) => JSON.parse(l));
const kinds = events.map((e) => e.event + (e.follow_up ? `(${e.follow_up})` : '')).join(' ');
// The agent's line comes with the Stop after its notification.
if (kinds !== 'run done run(agent) done agent') problems.push(`events: ${kinds}`);
const expect = (e, what, counts) => {
  if (!e) return;
  for (const [k, v] of Object.entries(counts)) if (e[k] !== v) problems.push(`${what} ${k}=${e[k]} (not ${v})`);
};
const [run1, done1, , done2, agent] = events;
expect(done1, 'first done', { api_calls: 2, tok_in: 3000, tok_out: 55, tok_cache_w: 400, tok_cache_r: 18000 });
expect(agent, 'agent', { api_calls: 1, tok_in: 700, tok_out: 40, tok_cache_w: 50, tok_cache_r: 3000 });
expect(done2, 'notification done', { api_calls: 1, tok_in: 1500, tok_out: 30, tok_cache_w: 200, tok_cache_r: 9000 });
if (agent && !String(agent.model || '').startsWith('claude-')) problems.push(`agent model ${agent.model}`);
for (const e of events) if (e.title !== prompt) problems.push(`${e.event} title ${JSON.stringify(e.title)}`);
const tty = run1 && run1.tty;
if (!tty) problems.push('no terminal');
if (tty && read(`title-${tty}`).trim() !== prompt) problems.push(`title-${tty}: ${read(`title-${tty}`).trim()}`);
const roster = read(`agents-${tty}`).split('\n').filter(Boolean).map((l) => JSON.parse(l));
if (roster.length !== 1) problems.push(`roster has ${roster.length} entries`);
else {
  const a = roster[0];
  if (a.tokens !== 3790) problems.push(`roster tokens ${a.tokens}`);
  if (!String(a.model).startsWith('claude-')) problems.push(`roster model ${a.model}`);
  if (!(a.end > 0)) problems.push('roster entry still running');
}
console.log(`run ${run}: ${problems.length ? 'FAIL ' + problems.join('; ') : 'ok'}`);
process.exit(problems.length ? 1 : 0);
