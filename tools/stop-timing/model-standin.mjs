// A stand-in for the model service, on the loopback address only: the first
// reply of a turn asks for one Bash call, the reply after the tool's result
// ends the turn. A prompt that says "launch an agent" asks for one Agent call
// instead; the agent's own conversation (its prompt holds "AGENT-JOB") gets
// one reply that ends it, with counts of its own; the turn the client starts
// when the agent is done (a "<task-notification>" prompt) gets one reply.
// Requests without tools (titles, summaries) get a short text.
//
// For capture.sh: the client's compaction request (its last user message asks
// for a summary of the conversation; it carries the tools like any other)
// gets a summary text with 3333 in, 30 out and no cache counts. In a turn
// whose prompt holds "BIGCONTEXT", the reply that ends the turn reports a
// nearly full context (190,000 tokens in all; 990,000 when the prompt says
// "BIGCONTEXT1M" or the request asks for the 1M context), so the client
// compacts by itself before the next turn's first request; with "EARLY" in
// the prompt as well, every reply of the turn does, so it compacts inside the
// turn. Requests without tools (titles) never report a full context. The summary
// comes 1.5 s late, so that what the client shows meanwhile can be seen.
// With a third argument, every request's headers and body are written into
// that folder as <n>.json.
// Usage: node model-standin.mjs PORT LOGFILE [BODYDIR]
import http from 'node:http';
import fs from 'node:fs';

const port = Number(process.argv[2] || 8765);
const logFile = process.argv[3] || '/dev/null';
const bodyDir = process.argv[4] || '';
let counter = 0;
let requests = 0;

function log(line) {
  fs.appendFileSync(logFile, `${new Date().toISOString()} ${line}\n`);
}

// The client puts notes of its own in "system" messages between the others.
function lastUserHasToolResult(body) {
  const messages = (body.messages || []).filter((m) => m.role !== 'system');
  const last = messages[messages.length - 1];
  if (!last || last.role !== 'user' || !Array.isArray(last.content)) return false;
  return last.content.some((part) => part.type === 'tool_result');
}

function textOf(message) {
  if (!message) return '';
  if (typeof message.content === 'string') return message.content;
  return (message.content || []).map((part) => part.text || '').join('\n');
}

// The agent conversation, the notification turn and the turn that launches
// the agent; null for any other request.
function agentReply(body) {
  const messages = body.messages || [];
  const first = textOf(messages.find((m) => m.role === 'user'));
  const last = messages[messages.length - 1];
  const text = (t) => ({ stop: 'end_turn', output: 30, block: { type: 'text', text: '' }, delta: { type: 'text_delta', text: t } });
  if (first.includes('AGENT-JOB')) {
    return { ...text('Agent result: the folder holds 3 files.'), output: 40, delayMs: 1500,
             usage: { input_tokens: 700, cache_creation_input_tokens: 50, cache_read_input_tokens: 3000 } };
  }
  if (last && last.role === 'user' && textOf(last).includes('<task-notification>')) return text('The agent reported: 3 files.');
  const hasAgent = (body.tools || []).some((t) => t.name === 'Agent' || t.name === 'Task');
  if (!hasAgent || !messages.some((m) => m.role === 'user' && textOf(m).includes('launch an agent'))) return null;
  if (lastUserHasToolResult(body)) return text('The agent runs in the background.');
  const tool = (body.tools || []).find((t) => t.name === 'Agent' || t.name === 'Task').name;
  return {
    stop: 'tool_use',
    output: 25,
    block: { type: 'tool_use', id: `toolu_standin${++counter}`, name: tool, input: {} },
    delta: { type: 'input_json_delta', partial_json: JSON.stringify({
      description: 'Count the files', prompt: 'AGENT-JOB: count the files in this folder', subagent_type: 'general-purpose' }) },
  };
}

// The text of the last user message that is not only tool results: the
// prompt of the turn being answered.
function promptText(body) {
  const messages = body.messages || [];
  for (let i = messages.length - 1; i >= 0; i--) {
    const m = messages[i];
    if (m.role !== 'user') continue;
    if (Array.isArray(m.content) && m.content.every((part) => part.type === 'tool_result')) continue;
    return textOf(m);
  }
  return '';
}

function isCompaction(body) {
  const messages = (body.messages || []).filter((m) => m.role !== 'system');
  const last = textOf(messages[messages.length - 1]);
  return /summary of the conversation|summarize the conversation|detailed summary/i.test(last);
}

// Counts that fill the context: 190,000 in all, or 990,000 for a 1M window.
function bigUsage(body, headers, reply) {
  const prompt = promptText(body);
  if (!prompt.includes('BIGCONTEXT') || !(body.tools || []).length) return undefined;
  if (reply.stop !== 'end_turn' && !prompt.includes('EARLY')) return undefined;
  const million = prompt.includes('BIGCONTEXT1M') || /\[1m\]/i.test(body.model || '')
    || /context-1m/.test(String(headers['anthropic-beta'] || ''));
  return { input_tokens: 1500, cache_creation_input_tokens: 200, cache_read_input_tokens: million ? 988300 : 188300 };
}

function replyFor(body, headers = {}) {
  if (isCompaction(body)) {
    const text = '<summary>\nThe user asked to run the wait command; it ran (echo ok) and printed ok.\n</summary>';
    return { stop: 'end_turn', output: 30, block: { type: 'text', text: '' }, delta: { type: 'text_delta', text },
             usage: { input_tokens: 3333, cache_creation_input_tokens: 0, cache_read_input_tokens: 0 }, compaction: true,
             delayMs: 1500 };
  }
  const reply = ordinaryReply(body);
  const big = bigUsage(body, headers, reply);
  return big ? { ...reply, usage: big } : reply;
}

function ordinaryReply(body) {
  const agent = agentReply(body);
  if (agent) return agent;
  const hasBash = (body.tools || []).some((t) => t.name === 'Bash');
  if (hasBash && !lastUserHasToolResult(body)) {
    return {
      stop: 'tool_use',
      output: 25,
      block: { type: 'tool_use', id: `toolu_standin${++counter}`, name: 'Bash', input: {} },
      delta: { type: 'input_json_delta', partial_json: JSON.stringify({ command: 'echo ok', description: 'Say ok' }) },
    };
  }
  const text = hasBash ? 'Done: the command ran.' : 'Run a command';
  return { stop: 'end_turn', output: 30, block: { type: 'text', text: '' }, delta: { type: 'text_delta', text } };
}

function send(res, reply, model) {
  const id = `msg_standin${++counter}`;
  const usage = { input_tokens: 1500, cache_creation_input_tokens: 200, cache_read_input_tokens: 9000, ...reply.usage, output_tokens: 1 };
  const events = [
    ['message_start', { type: 'message_start', message: { id, type: 'message', role: 'assistant', model, content: [], stop_reason: null, stop_sequence: null, usage } }],
    ['content_block_start', { type: 'content_block_start', index: 0, content_block: reply.block }],
    ['content_block_delta', { type: 'content_block_delta', index: 0, delta: reply.delta }],
    ['content_block_stop', { type: 'content_block_stop', index: 0 }],
    ['message_delta', { type: 'message_delta', delta: { stop_reason: reply.stop, stop_sequence: null }, usage: { output_tokens: reply.output } }],
    ['message_stop', { type: 'message_stop' }],
  ];
  res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-cache', 'request-id': `req_${counter}` });
  for (const [name, data] of events) res.write(`event: ${name}\ndata: ${JSON.stringify(data)}\n\n`);
  res.end();
  return id;
}

function sendWhole(res, reply, model) {
  const id = `msg_standin${++counter}`;
  const content = reply.block.type === 'text' ? [{ type: 'text', text: reply.delta.text }]
    : [{ ...reply.block, input: JSON.parse(reply.delta.partial_json) }];
  const usage = { input_tokens: 1500, cache_creation_input_tokens: 200, cache_read_input_tokens: 9000, ...reply.usage, output_tokens: reply.output };
  res.writeHead(200, { 'content-type': 'application/json' });
  res.end(JSON.stringify({ id, type: 'message', role: 'assistant', model, content, stop_reason: reply.stop, stop_sequence: null, usage }));
  return id;
}

http.createServer((req, res) => {
  let raw = '';
  req.on('data', (chunk) => { raw += chunk; });
  req.on('end', () => {
    const path = req.url.split('?')[0];
    let body = {};
    try { body = raw ? JSON.parse(raw) : {}; } catch { /* not JSON */ }
    if (req.method === 'POST' && path.endsWith('/v1/messages/count_tokens')) {
      log(`${req.method} ${req.url} count`);
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ input_tokens: 100 }));
      return;
    }
    if (bodyDir) {
      fs.writeFileSync(`${bodyDir}/${String(++requests).padStart(3, '0')}.json`,
                       JSON.stringify({ method: req.method, url: req.url, headers: req.headers, body }, null, 1));
    }
    if (req.method === 'POST' && path.endsWith('/v1/messages')) {
      const reply = replyFor(body, req.headers);
      const model = body.model || 'claude-standin';
      // The agent takes a moment, so that the turn that launched it ends first.
      setTimeout(() => {
        const id = body.stream ? send(res, reply, model) : sendWhole(res, reply, model);
        const kind = reply.compaction ? ' compaction' : reply.usage ? ` in=${reply.usage.input_tokens}+${reply.usage.cache_creation_input_tokens}+${reply.usage.cache_read_input_tokens}` : '';
        log(`${req.method} ${req.url} model=${model} stream=${!!body.stream} tools=${(body.tools || []).length} -> ${id} ${reply.stop}${kind}`);
      }, reply.delayMs || 0);
      return;
    }
    log(`${req.method} ${req.url} 404`);
    res.writeHead(404, { 'content-type': 'application/json' });
    res.end(JSON.stringify({ type: 'error', error: { type: 'not_found_error', message: 'not here' } }));
  });
}).listen(port, '127.0.0.1', () => log(`listening on ${port}`));
