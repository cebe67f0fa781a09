#!/bin/bash
# Records what the real Claude Code command line does around compaction,
# resume, exit and the context window, against the local stand-in for the
# model service. Not part of the build or the tests. See README.md beside
# this file.
#
#   tools/stop-timing/capture.sh CLAUDE SCENARIO OUTDIR [MODEL [WINDOW]]
#
# SCENARIO: manual (one prompt, /compact, /exit), auto (a prompt whose last
# reply reports a nearly full context, then another prompt, /exit),
# auto-early (the same, but every reply of the first prompt reports it, so
# the client compacts inside that turn), resume (manual, then
# claude --continue with one prompt and /exit, then claude --resume <id> with
# one prompt and /exit), context (one prompt, another that reports a nearly
# full context, /exit). MODEL, when given, is passed as --model; WINDOW (1m,
# the default, or 200k) says how large a context the "nearly full" replies
# report: 990,000 or 190,000 tokens. OUTDIR gets the run's raw
# files: captured/ (hook payloads, status-line JSON), timeline.txt (hooks,
# session-file changes and transcript records, in ms from the first line),
# the transcripts, ~/.claude.json after each exit, the panes, and the
# requests the stand-in got.
set -eu
claude=$(readlink -f "$1")
scenario=$2
out=$(mkdir -p "$3" && cd "$3" && pwd)
model=${4:-}
window=${5:-1m}
big=BIGCONTEXT1M
[ "$window" = 200k ] && big=BIGCONTEXT
here=$(cd "$(dirname "$0")" && pwd)
. "$here/standin-client.sh"
home=$out/home
port=$((20000 + RANDOM % 20000))
tmuxname=gpcap$$
mkdir -p "$home/.claude" "$home/proj" "$out/requests"

node "$here/model-standin.mjs" "$port" "$out/model.log" "$out/requests" &
model_pid=$!
node "$here/poll-sessions.mjs" "$home" "$out/poll.log" &
poll_pid=$!
app_pid=""
cleanup() {
  tmux kill-session -t "$tmuxname" 2>/dev/null || true
  kill "$model_pid" "$poll_pid" $app_pid 2>/dev/null || true
}
trap cleanup EXIT
sleep 0.5

hook=$here/capture-hook.sh
events="SessionStart SessionEnd UserPromptSubmit PreToolUse PostToolUse Stop PreCompact PostCompact PermissionRequest Notification SubagentStart SubagentStop"
# With GP_HOOK (a built glimmerpod-hook), the status hook runs too, wired as
# the installer wires it, and check-tally-run.mjs compares its events log
# with the client's own tally at the end.
status=""
if [ -n "${GP_HOOK:-}" ]; then
  mkdir -p "$out/hooks"
  cp "$here/../../companions/hooks/glimmerpod-status.sh" "$(readlink -f "$GP_HOOK")" "$out/hooks/"
  chmod +x "$out/hooks/glimmerpod-status.sh"
  status=$out/hooks/glimmerpod-status.sh
fi
word() {
  case $1 in
    UserPromptSubmit|PreToolUse|PostToolUse|PreCompact|PostCompact) echo working ;;
    Stop) echo done ;;
    Notification|PermissionRequest) echo needs ;;
    SessionStart) echo session-start ;;
    SessionEnd) echo session-end ;;
  esac
}
hooks=""
for e in $events; do
  extra=""
  w=$(word "$e")
  [ -n "$status" ] && [ -n "$w" ] && extra=", {\"type\": \"command\", \"command\": \"$status $w\"}"
  hooks="$hooks${hooks:+,}
  \"$e\": [{\"hooks\": [{\"type\": \"command\", \"command\": \"$hook $e\"}$extra]}]"
done
cat > "$home/.claude/settings.json" <<JSON
{"hooks": {$hooks
 },
 "statusLine": {"type": "command", "command": "$here/capture-statusline.sh"},
 "permissions": {"allow": ["Bash(echo:*)"]}}
JSON
standin_home "$home"
standin_env "$home" "$port"
env=("${client_env[@]}")

mark() { echo "$(date +%s%3N) mark $*" >> "$home/captured/timeline.log"; }
# With GP_APP (a built glimmerpod), the app runs headless beside the session,
# its log (the sessions' status changes among it) in OUTDIR/app.log.
if [ -n "${GP_APP:-}" ]; then
  env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$out" "$(readlink -f "$GP_APP")" > "$out/app.log" 2>&1 &
  app_pid=$!
fi
count() { ls "$home/captured" 2>/dev/null | grep -c -- "-$1\.json$" || true; }
# wait_for EVENT N [SECONDS]: until N payloads of EVENT have been captured.
wait_for() {
  for _ in $(seq 1 $((${3:-60} * 10))); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "capture: no $2th $1 within ${3:-60} s" >&2
  return 1
}
pane() { tmux capture-pane -p -t "$tmuxname" > "$out/pane-$1.txt" 2>/dev/null || true; }
phase=0

# start ARGS...: a session in a tmux pane, in the project folder.
start() {
  phase=$((phase + 1))
  mkdir -p "$home/captured"
  mark "start $phase: claude $*"
  local starts=$(( $(count SessionStart) + 1 ))
  tmux new-session -d -s "$tmuxname" -x 160 -y 50 -c "$home/proj" "env ${env[*]} $claude $*"
  wait_for SessionStart "$starts" 30
  sleep 2
}
# prompt TEXT: types it and waits for the turn's Stop.
prompt() {
  local stops=$(( $(count Stop) + 1 ))
  mark "prompt $1"
  tmux send-keys -t "$tmuxname" -l "$1"
  sleep 0.3
  tmux send-keys -t "$tmuxname" Enter
  wait_for Stop "$stops" 60
  sleep 1
}
# slash TEXT: types a slash command.
slash() {
  mark "command $1"
  tmux send-keys -t "$tmuxname" -l "$1"
  sleep 0.5
  tmux send-keys -t "$tmuxname" Enter
}
compact() {
  local posts=$(( $(count PostCompact) + 1 ))
  slash /compact
  wait_for PostCompact "$posts" 60 || true
  sleep 2
  pane "compact-$phase"
}
# quit: /exit, then waits for the process to end; keeps ~/.claude.json.
quit() {
  pane "before-exit-$phase"
  slash /exit
  for _ in $(seq 1 100); do
    tmux has-session -t "$tmuxname" 2>/dev/null || break
    sleep 0.1
  done
  tmux kill-session -t "$tmuxname" 2>/dev/null || true
  mark "exited $phase"
  sleep 0.5
  cp "$home/.claude.json" "$out/claude-json-after-exit-$phase.json"
}
session_id() {
  ls -t "$home"/.claude/projects/*/*.jsonl | head -1 | xargs basename | sed 's/\.jsonl$//'
}

args=()
[ -n "$model" ] && args=(--model "'$model'")
case "$scenario" in
  manual)
    start "${args[@]}"; prompt "run the wait command"; compact; quit ;;
  auto)
    start "${args[@]}"; prompt "$big run the wait command"; prompt "run the wait command again"; quit ;;
  auto-early)
    start "${args[@]}"; prompt "$big EARLY run the wait command"; prompt "run the wait command again"; quit ;;
  resume)
    start "${args[@]}"; prompt "run the wait command"; compact; quit
    id=$(session_id)
    start --continue; prompt "run the wait command once more"; quit
    start --resume "$id"; prompt "run the wait command a last time"; quit ;;
  context)
    start "${args[@]}"; prompt "run the wait command"; prompt "$big run the wait command again"; quit ;;
  *) echo "capture: unknown scenario $scenario" >&2; exit 2 ;;
esac

sleep 1
kill "$poll_pid" 2>/dev/null || true
sleep 0.3
# One timeline: hooks, status-line calls, marks, session-file changes and
# transcript records, in ms from the first line.
sort -n -s -k1,1 "$home/captured/timeline.log" "$out/poll.log" |
  awk 'NR == 1 { t0 = $1 } { $1 = sprintf("%7d", $1 - t0); print }' > "$out/timeline.txt"
cp -r "$home/captured" "$out/captured-copy"
cp -r "$home/.claude/projects" "$out/projects-copy"
echo "capture: $scenario done in $out"
if [ -n "$status" ]; then
  node "$here/check-tally-run.mjs" "$home/.claude/glimmerpod/events.jsonl" "$home/.claude/projects"
fi
