#!/usr/bin/env bash
# Runs a command on the X server of $DISPLAY under the openbox window manager,
# as on a user's desktop: windows are framed, placed and given the focus by
# the window manager, not by the program. Exits with the command's code.
# Openbox's own output goes to standard error, into the caller's log.
set -uo pipefail
wm=0
start_openbox() {
  openbox --sm-disable >&2 &
  wm=$!
}
# The command starts once the window manager runs: its first window would
# otherwise be mapped unmanaged. On a busy machine that may take a while; it
# is given up after a minute. An openbox that ends before it manages the
# screen is started once more; the second time that ends the run.
beheerd() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
pogingen=1
start_openbox
tot=$((SECONDS + 60))
until beheerd; do
  if ! kill -0 "$wm" 2>/dev/null; then
    wm_code=0
    wait "$wm" || wm_code=$?
    if ((pogingen >= 2)); then
      echo "met_openbox: openbox start niet: het proces eindigde (code $wm_code)" >&2
      exit 1
    fi
    echo "met_openbox: openbox eindigde (code $wm_code) voordat het het scherm beheerde;" \
      "tweede poging" >&2
    pogingen=$((pogingen + 1))
    start_openbox
    tot=$((SECONDS + 60))
    continue
  fi
  if ((SECONDS >= tot)); then
    echo "met_openbox: openbox start niet binnen 60 s" >&2
    kill %% 2>/dev/null
    exit 1
  fi
  sleep 0.2
done
code=0
"$@" || code=$?
# As a job, not by its number: an openbox that ended during the command
# left a number that another process may have by now.
kill %% 2>/dev/null
wait "$wm" 2>/dev/null
exit "$code"
