#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh WINEPREFIX PROGRAM [ARGUMENTS...]
# The prefix is created on the first run only (it takes tens of seconds). The wine server and
# Wine's helper processes are started here, apart from the program, holding none of our file
# descriptors: started with any of them (the program's output, or another pipe its caller
# leaked to us) they would hold it open long after the program ended, and whoever reads it
# (CTest, a CI log) would wait for them.
# `WINEPREFIX=... wineserver -k` stops them when the tests are done.
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all
# No Mono or Gecko installer may ask anything while the prefix is created: nothing here needs them.
# Nor may a shortcut a Windows installer makes become a menu entry of this machine's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
shift
mkdir -p "$(dirname "$WINEPREFIX")"

# Runs a command with /dev/null as its standard streams and every other descriptor closed.
detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
    done
    exec "$@" </dev/null >/dev/null 2>&1
  )
}

# Under a lock, so that tests started together create the prefix and start the server once.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    detached wineboot --init
    detached wineserver --wait || true
  fi
  # Exits at once, unsuccessfully, when the server already runs.
  if detached wineserver --persistent; then
    detached wineboot
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
