#!/bin/sh
# Smoke run of the editor in a real SDL2 window: a private Xvfb display, the program opened on the
# demo level with --edit, a click into the editor view through xdotool, and the window's title read
# back before and after; then "Save As" from the "Scene" page, a name typed into the save dialog and
# Return, and the level found under that name in the writable folder. Exit 77 (skipped) when Xvfb or
# xdotool is missing.
# Arguments: the zorvane program, the content folder, a scratch writable folder.
set -u
program=$1
content=$2
writable=$3
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || { echo "Xvfb or xdotool missing"; exit 77; }

rm -rf "$writable" && mkdir -p "$writable"
displayfile="$writable/display"
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$displayfile" 2>"$writable/xvfb.log" &
xvfb=$!
app=""
finish() {
    [ -n "$app" ] && kill -TERM "$app" 2>/dev/null
    kill -TERM "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap finish EXIT

tries=0
while [ ! -s "$displayfile" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
[ -s "$displayfile" ] || { echo "Xvfb did not start"; cat "$writable/xvfb.log"; exit 1; }
DISPLAY=:$(head -n 1 "$displayfile")
export DISPLAY
# A window on the X display, not the tests' dummy video driver and surfaceless EGL.
export SDL_VIDEODRIVER=x11
unset EGL_PLATFORM
# The X11 and D-Bus libraries of a real window keep allocations until exit that the leak checker
# reports as leaks; the engine's own leaks are checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

"$program" --content "$content" --writable "$writable" --edit --size 1280x800 --frames 100000 >"$writable/out.log" 2>&1 &
app=$!

window=""
tries=0
while [ -z "$window" ] && [ $tries -lt 600 ]; do
    kill -0 "$app" 2>/dev/null || { echo "the program ended early"; tail -n 40 "$writable/out.log"; exit 1; }
    window=$(xdotool search --name "^Zorvane :: scenes/demo.zsc$" 2>/dev/null | head -n 1)
    [ -z "$window" ] && sleep 0.1
    tries=$((tries + 1))
done
[ -n "$window" ] || { echo "no window titled 'Zorvane :: scenes/demo.zsc'"; xdotool search --name Zorvane getwindowname %@ 2>/dev/null; exit 1; }

# The middle of the window lies inside the editor view, between the tree and the right panel.
xdotool mousemove --window "$window" 640 400 click 1
sleep 1
kill -0 "$app" 2>/dev/null || { echo "the program ended after the click"; tail -n 40 "$writable/out.log"; exit 1; }
title=$(xdotool getwindowname "$window")
[ "$title" = "Zorvane :: scenes/demo.zsc" ] || { echo "title after the click: '$title'"; exit 1; }

# The "Scene" tab of the tool bar, then its second button, "Save As"; the save dialog takes the name.
xdotool mousemove --window "$window" 165 15 click 1
sleep 1
xdotool mousemove --window "$window" 45 69 click 1
sleep 2
xdotool type --window "$window" "windowsaved"
sleep 0.5
xdotool key --window "$window" Return
tries=0
while [ ! -s "$writable/windowsaved.zsc" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
[ -s "$writable/windowsaved.zsc" ] || { echo "the save dialog wrote no 'windowsaved.zsc'"; tail -n 40 "$writable/out.log"; exit 1; }
grep -q '"star"' "$writable/windowsaved.zsc" || { echo "'windowsaved.zsc' does not hold the demo level"; exit 1; }
tries=0
title=$(xdotool getwindowname "$window")
while [ "$title" != "Zorvane :: windowsaved.zsc" ] && [ $tries -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
    title=$(xdotool getwindowname "$window")
done
[ "$title" = "Zorvane :: windowsaved.zsc" ] || { echo "title after the save: '$title'"; exit 1; }

kill -TERM "$app"
wait "$app"
status=$?
app=""
[ $status -eq 0 ] || { echo "the program exited with $status"; tail -n 40 "$writable/out.log"; exit 1; }
echo "window title: $title"
