#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh WINEPREFIX PROGRAM [ARGUMENTS...]
# The prefix is created on the first run only (it takes tens of seconds). The wine server and
# Wine's helper processes are started here, apart from the program, with their output going
# nowhere: started by the program they would inherit its output pipes and hold them open after
# it ends, and whoever reads those pipes (CTest) would wait for them.
# `WINEPREFIX=... wineserver -k` stops them when the tests are done.
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all
# No Mono or Gecko installer may ask anything while the prefix is created: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
shift
mkdir -p "$(dirname "$WINEPREFIX")"
# Under a lock, which the servers must not inherit (9>&-): they outlive this script.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 </dev/null 9>&-
    wineserver --wait >/dev/null 2>&1 </dev/null 9>&- || true
  fi
  # Exits at once, unsuccessfully, when the server already runs.
  if wineserver --persistent >/dev/null 2>&1 </dev/null 9>&-; then
    wineboot >/dev/null 2>&1 </dev/null 9>&-
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
