#!/bin/sh
# Smoke run of the editor in a real SDL2 window: a private Xvfb display, the program opened on the
# demo level with --edit and the crate selected, driven through xdotool and looked at through the
# screen's pixels (ScreenPixels.py). A click into the editor view leaves the view its orange focus
# frame after the release; a grid row given text that does not convert shows the "Unable to convert
# value!" box, which Return closes. Then "Save As" from the "Scene" page, a name typed into the save
# dialog and Return, the box listing the saved files closed and the level found under that name in
# the writable folder. Last, with the Translation tool, a click into the view and the Right arrow
# move the crate, which the save button writes. The window's title is read back on the way. Exit 77
# (skipped) when Xvfb or xdotool is missing.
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

# A message box is up, with its grey title bar across the middle of the window; Return closes it.
close_box() {
    sleep 0.5
    box=$($pixels count 540 250 200 300 e6e6e6)
    [ "$box" -ge 2000 ] || { echo "the box '$1' is not on the screen ($box title-bar pixels)"; exit 1; }
    xdotool key --window "$window" Return
    sleep 0.5
    box=$($pixels count 540 250 200 300 e6e6e6)
    [ "$box" -eq 0 ] || { echo "Return left the box '$1' on the screen ($box title-bar pixels)"; exit 1; }
}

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

pixels="python3 $(dirname "$0")/ScreenPixels.py"
"$program" --content "$content" --writable "$writable" --edit --select root/crate --size 1280x800 --frames 100000 \
    >"$writable/out.log" 2>&1 &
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
# The view keeps the focus after the release: its frame's top edge, one orange line across the
# view's design area (880 pixels wide at this size), is drawn.
frame=$($pixels count 200 185 880 20 ff8000)
[ "$frame" -ge 880 ] || { echo "focus frame after the release: $frame orange pixels"; exit 1; }

# The crate's "Tag" row given letters: the box comes up over the editor.
xdotool mousemove --window "$window" 1190 189 click 1
sleep 0.3
xdotool key --window "$window" BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --window "$window" "abc"
xdotool key --window "$window" Return
tries=0
while ! grep -q "^Exception: Unable to convert value!$" "$writable/out.log" && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
grep -q "^Exception: Unable to convert value!$" "$writable/out.log" || { echo "no 'Unable to convert value!' on standard error"; exit 1; }
close_box "Unable to convert value!"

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
# The save tells what it wrote, in a box and on standard error.
grep -q "^Zorvane: Saved files list:$" "$writable/out.log" || { echo "no list of the saved files on standard error"; exit 1; }
close_box "Saved files list"
tries=0
title=$(xdotool getwindowname "$window")
while [ "$title" != "Zorvane :: windowsaved.zsc" ] && [ $tries -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
    title=$(xdotool getwindowname "$window")
done
[ "$title" = "Zorvane :: windowsaved.zsc" ] || { echo "title after the save: '$title'"; exit 1; }
mv "$writable/windowsaved.zsc" "$writable/before.zsc"

# The "Modify" tab and its second button, the Translation tool; a click into the view's empty sky,
# then the Right arrow held: the keys reach the tool because the view kept the focus. The save
# button (the first of "Scene") writes the level again, with the crate further right.
xdotool mousemove --window "$window" 37 15 click 1
sleep 0.5
xdotool mousemove --window "$window" 45 69 click 1
sleep 0.5
xdotool mousemove --window "$window" 400 250 click 1
sleep 0.5
xdotool keydown --window "$window" Right
sleep 1
xdotool keyup --window "$window" Right
sleep 0.5
xdotool mousemove --window "$window" 165 15 click 1
sleep 0.5
xdotool mousemove --window "$window" 15 69 click 1
tries=0
while [ ! -s "$writable/windowsaved.zsc" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
[ -s "$writable/windowsaved.zsc" ] || { echo "the save button wrote no 'windowsaved.zsc'"; tail -n 40 "$writable/out.log"; exit 1; }
close_box "Saved files list"
moved=$(python3 - "$writable/before.zsc" "$writable/windowsaved.zsc" <<'PYTHON'
import json
import sys
def crate_x(path):
    found = []
    def walk(node):
        if isinstance(node, dict):
            if node.get("Name") == "crate" and "Position" in node:
                found.append(node["Position"]["x"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)
    with open(path) as file:
        walk(json.load(file))
    return found[0]
print("yes" if crate_x(sys.argv[2]) > crate_x(sys.argv[1]) else "no")
PYTHON
)
[ "$moved" = "yes" ] || { echo "the Right arrow did not move the crate"; exit 1; }

kill -TERM "$app"
wait "$app"
status=$?
app=""
[ $status -eq 0 ] || { echo "the program exited with $status"; tail -n 40 "$writable/out.log"; exit 1; }
echo "window title: $title"
