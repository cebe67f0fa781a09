#!/bin/bash
# A statusLine command for capture.sh: keeps each different JSON the client
# hands it as $HOME/captured/statusline/<NN>.json, notes when it came in
# timeline.log, and prints one line.
in=$(cat)
dir=$HOME/captured/statusline
mkdir -p "$dir"
sum=$(printf '%s' "$in" | md5sum | cut -c1-12)
exec 9>"$dir/.lock"
flock 9
if ! grep -qx "$sum" "$dir/.seen" 2>/dev/null; then
  echo "$sum" >> "$dir/.seen"
  n=$(wc -l < "$dir/.seen")
  printf '%s' "$in" > "$(printf '%s/%02d.json' "$dir" "$n")"
  echo "$(date +%s%3N) statusline $(printf %02d "$n")" >> "$HOME/captured/timeline.log"
fi
flock -u 9
printf 'gp-statusline\n'
