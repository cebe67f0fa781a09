#!/bin/bash
# Measures how long the status hook waits on Stop with the real Claude Code
# command line, against a local stand-in for the model service. Not part of
# the build or the tests. See README.md beside this file.
#
#   tools/stop-timing/run.sh CLAUDE HOOK [RUNS] [MODE]
#
# CLAUDE: the claude executable (installed from the npm registry into a
# temporary folder); HOOK: a built glimmerpod-hook; MODE: print (claude -p,
# the default), tmux (an interactive session in a tmux pane), or agent (in a
# tmux pane, a prompt that launches a background agent; each run's files are
# checked by check-agent-run.mjs, and the script fails when any run does).
set -eu
claude=$(readlink -f "$1")
hook=$(readlink -f "$2")
runs=${3:-5}
mode=${4:-print}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/standin-client.sh"
work=$(mktemp -d /tmp/gp-stoptiming-XXXXXX)
port=$((20000 + RANDOM % 20000))

node "$here/model-standin.mjs" "$port" "$work/model.log" &
model_pid=$!
trap 'kill $model_pid 2>/dev/null || true' EXIT
sleep 0.5

# The hooks as the installer lays them out: the wrapper script and the helper
# beside it. A watcher notes when their files change (watch-files.mjs), so
# nothing is added to the hook's own start.
mkdir -p "$work/hooks"
cp "$here/../../companions/hooks/glimmerpod-status.sh" "$hook" "$work/hooks/"
chmod +x "$work/hooks/glimmerpod-status.sh"
status="$work/hooks/glimmerpod-status.sh"
prompt="run the wait command"
permissions='{"allow": ["Bash(echo:*)"]}'
if [ "$mode" = agent ]; then
  prompt="launch an agent to count the files"
  # Auto mode asks the model service's safety check, which the stand-in is not.
  permissions='{"defaultMode": "acceptEdits", "allow": ["Bash(echo:*)", "Agent"]}'
fi
failed=0

one_run() {
  local home=$work/home-$1
  mkdir -p "$home/.claude" "$home/proj"
  cat > "$home/.claude/settings.json" <<JSON
{"hooks": {
  "UserPromptSubmit": [{"hooks": [{"type": "command", "command": "$status working"}]}],
  "PreToolUse": [{"hooks": [{"type": "command", "command": "$status working"}]}],
  "PostToolUse": [{"hooks": [{"type": "command", "command": "$status working"}]}],
  "Stop": [{"hooks": [{"type": "command", "command": "$status done"}]}]
},
 "permissions": $permissions}
JSON
  standin_home "$home"
  standin_env "$home" "$port"
  local env=("${client_env[@]}")
  node "$here/watch-files.mjs" "$home" "$home/times.log" &
  local watcher=$!
  sleep 0.3
  if [ "$mode" = tmux ] || [ "$mode" = agent ]; then
    tmux new-session -d -s "gpst$1" -x 160 -y 50 -c "$home/proj" "env ${env[*]} $claude"
    sleep 4
    tmux send-keys -t "gpst$1" "$prompt" Enter
    # The agent's run ends with the notification turn's "done" line, the second one.
    local lines=1
    [ "$mode" = agent ] && lines=2
    for _ in $(seq 1 150); do
      [ "$(cat "$home/.claude/glimmerpod/events.jsonl" 2>/dev/null | grep -c '"event":"done"' || true)" -ge "$lines" ] && break
      sleep 0.2
    done
    sleep 0.5
    tmux capture-pane -p -t "gpst$1" > "$home/pane.txt" || true
    tmux kill-session -t "gpst$1" || true
  else
    (cd "$home/proj" && env -i "${env[@]}" timeout 120 "$claude" -p "run the wait command" > "$home/out.txt" 2>&1) || true
    sleep 0.5
  fi
  kill "$watcher" 2>/dev/null || true
  if [ "$mode" = agent ]; then
    node "$here/check-agent-run.mjs" "$home/.claude/glimmerpod" "$prompt" "$1" || failed=1
    return
  fi
  local done_line
  done_line=$(grep '"event":"done"' "$home/.claude/glimmerpod/events.jsonl" 2>/dev/null | tail -1 || true)
  # The hook's own interval from its files' times (kernel clock ticks, a few
  # ms): the state file is written before the wait, the events log after it.
  local state_t log_t
  state_t=$(stat -c %.9Y "$home"/.claude/glimmerpod/state-* 2>/dev/null | head -1 || true)
  log_t=$(stat -c %.9Y "$home/.claude/glimmerpod/events.jsonl" 2>/dev/null || true)
  awk -v line="$done_line" -v run="$1" -v st="${state_t:-0}" -v lt="${log_t:-0}" '
    { t[$1] = $2 }
    END {
      calls = line; sub(/.*"api_calls":/, "", calls); sub(/[,}].*/, "", calls)
      out = line; sub(/.*"tok_out":/, "", out); sub(/[,}].*/, "", out)
      if (!("state-done" in t)) {
        printf "run %s: no state file (no terminal); done line api_calls=%s tok_out=%s\n", run, calls, out
        exit
      }
      printf "run %s: done line %.0f ms after the state (file times); final reply %+.0f ms after the state (watcher); api_calls=%s tok_out=%s\n",
             run, (lt - st) * 1000, t["final-reply"] - t["state-done"], calls, out
    }' "$home/times.log"
}

for i in $(seq 1 "$runs"); do one_run "$i"; done
echo "(work folder: $work)"
exit "$failed"
