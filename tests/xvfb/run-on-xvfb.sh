#!/bin/sh
# Runs a command on a private virtual X server of 1920 x 1080. Xvfb picks a free display itself
# (-displayfd), so several of these can start at once; -noreset keeps it accepting clients while the
# last one reconnects.
dir=$(mktemp -d) || exit 1
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$dir/display" 2>"$dir/log" &
server=$!
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        cat "$dir/log" >&2
        rm -rf "$dir"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
status=$?
kill "$server"
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
