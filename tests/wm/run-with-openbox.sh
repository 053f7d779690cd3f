#!/usr/bin/env bash
# Runs a test program on a screen of its own under the openbox window manager, as a desktop
# runs Korvani: there the window manager decides where a window goes and how large it is.
#     run-with-openbox.sh program [arguments...]
set -euo pipefail
inner='
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager has taken the screen once it names its check window on the root.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
status=0
"$@" || status=$?
kill "$manager"
exit "$status"'
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c "$inner" bash "$@"
