# Sourced by the scripts that run Windows programs under Wine: starts Xvfb on the first free
# display number, exports DISPLAY, and leaves its process id in xvfb_pid for the caller's exit
# trap (kill "$xvfb_pid"). Needs a scratch folder in $scratch.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
