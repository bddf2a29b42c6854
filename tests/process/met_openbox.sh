#!/usr/bin/env bash
# Runs a command on the X server of $DISPLAY under the openbox window manager,
# as on a user's desktop: windows are framed, placed and given the focus by
# the window manager, not by the program. Exits with the command's code.
set -uo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The command starts once the window manager runs: its first window would
# otherwise be mapped unmanaged. On a busy machine that may take a while; it
# is given up only when openbox ended or after a minute.
beheerd() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
tot=$((SECONDS + 60))
until beheerd; do
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "met_openbox: openbox start niet: het proces eindigde" >&2
    exit 1
  fi
  if ((SECONDS >= tot)); then
    echo "met_openbox: openbox start niet binnen 60 s" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.2
done
code=0
"$@" || code=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$code"
