#!/usr/bin/env bash
# met_openbox.sh with stand-ins for openbox and xprop first on PATH, no X
# server needed: the stand-in openbox ends a given number of times with a
# message before it "manages the screen" (the stand-in xprop then reports a
# window manager). Checks the exit code, that the command ran or not, and
# that openbox's messages are in the output.
set -euo pipefail
script="$(cd "$(dirname "$0")" && pwd)/met_openbox.sh"
werk="$(mktemp -d "${TMPDIR:-/tmp}/met_openbox_test.XXXXXX")"
trap 'rm -rf "$werk"' EXIT
fouten=0

# name, how often openbox ends before it manages the screen, expected exit
# code; then lines the output must hold, and with a leading '!' lines it
# must not.
geval() {
  local naam="$1" sterft="$2" verwacht="$3"
  shift 3
  local map="$werk/$naam"
  mkdir -p "$map/bin"
  cat >"$map/bin/openbox" <<EOF
#!/usr/bin/env bash
n=\$((\$(cat "$map/starts" 2>/dev/null || echo 0) + 1))
echo "\$n" >"$map/starts"
if ((n <= $sterft)); then
  echo "openbox-nep: start \$n kan geen verbinding maken" >&2
  exit 3
fi
touch "$map/beheerd"
exec sleep 600
EOF
  cat >"$map/bin/xprop" <<EOF
#!/usr/bin/env bash
[ -e "$map/beheerd" ] || exit 1
echo "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x200001"
EOF
  chmod +x "$map/bin/openbox" "$map/bin/xprop"
  local code=0 voor=$fouten
  PATH="$map/bin:$PATH" timeout 60 "$script" bash -c 'echo "de opdracht liep"; exit 7' \
    >"$map/uit" 2>&1 || code=$?
  if ((code != verwacht)); then
    echo "$naam: code $code, verwacht $verwacht" >&2
    fouten=$((fouten + 1))
  fi
  local regel
  for regel in "$@"; do
    if [[ "$regel" == !* ]]; then
      if grep -qF -- "${regel#!}" "$map/uit"; then
        echo "$naam: de uitvoer bevat '${regel#!}'" >&2
        fouten=$((fouten + 1))
      fi
    elif ! grep -qF -- "$regel" "$map/uit"; then
      echo "$naam: de uitvoer mist '$regel'" >&2
      fouten=$((fouten + 1))
    fi
  done
  if ((fouten > voor)); then sed "s/^/  $naam: /" "$map/uit" >&2; fi
}

geval direct 0 7 "de opdracht liep"
geval eenmaal 1 7 "openbox-nep: start 1 kan geen verbinding maken" "de opdracht liep"
geval tweemaal 2 1 "openbox-nep: start 1 kan geen verbinding maken" \
  "openbox-nep: start 2 kan geen verbinding maken" "met_openbox: openbox start niet" \
  "!de opdracht liep"
exit $((fouten > 0))
