#!/bin/bash
# A hook command for capture.sh: writes its standard input to
# $HOME/captured/<NN>-<EVENT>.json (NN counts the hooks in the order they
# started), what ~/.claude/sessions/*.json held at that moment beside it
# (<NN>-<EVENT>.sessions), and a line "<epoch ms> hook <NN> <EVENT>" into
# $HOME/captured/timeline.log.
#   capture-hook.sh EVENT
start=$(date +%s%3N)
dir=$HOME/captured
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9
n=$(( $(cat "$dir/.count" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$dir/.count"
flock -u 9
name=$(printf '%s/%02d-%s' "$dir" "$n" "$1")
for f in "$HOME"/.claude/sessions/*.json; do
  [ -e "$f" ] && { cat "$f"; echo; }
done > "$name.sessions"
echo "$start hook $(printf %02d "$n") $1" >> "$dir/timeline.log"
cat > "$name.json"
exit 0
