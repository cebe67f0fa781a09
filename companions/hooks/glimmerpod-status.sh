#!/bin/sh
# Claude Code runs this on every wired hook event with a status word as the
# argument and the event's JSON on standard input. The work is done by the
# compiled helper beside it, which replaces this shell (no other process is
# started). Without the helper it does nothing: a hook must never break the
# session.
case $0 in
  */*) hook_dir=${0%/*} ;;
  *) hook_dir=. ;;
esac
[ -x "$hook_dir/glimmerpod-hook" ] || exit 0
exec "$hook_dir/glimmerpod-hook" "$@"
