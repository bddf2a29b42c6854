#!/usr/bin/env bash
# Runs a command on the X server of $DISPLAY under the openbox window manager,
# as on a user's desktop: windows are framed, placed and given the focus by
# the window manager, not by the program. Exits with the command's code.
set -uo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The command starts once the window manager runs: its first window would
# otherwise be mapped unmanaged.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "met_openbox: openbox start niet" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
code=0
"$@" || code=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$code"
