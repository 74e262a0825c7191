#!/bin/sh
# Smoke run of the editor in a real SDL2 window: a private Xvfb display, the program opened on the
# demo level with --edit and the crate selected, driven through xdotool and looked at through the
# screen's pixels (ScreenPixels.py). A click into the editor view leaves the view its orange focus
# frame after the release; a grid row given text that does not convert shows the "Unable to convert
# value!" box, which Return closes, while a Return typed at the editor's window meanwhile reaches no
# widget. Then "Save As" from the "Scene" page, a name typed into the save
# dialog and Return, the box listing the saved files closed and the level found under that name in
# the writable folder. Last, with the Translation tool, a click into the view and the Right arrow
# move the crate, which the save button writes. The window's title is read back on the way. Each box
# may be SDL's own or the engine's (WindowTest.sh); every wait has a deadline. Exit 77 (skipped)
# when Xvfb or xdotool is missing.
# Arguments: the zorvane program, the content folder, a scratch writable folder, and optionally the
# Xvfb font path ("built-ins": no core fonts, so that the engine's box shows).
. "$(dirname "$0")/WindowTest.sh"
start_display
start_editor
focus_view
gone "$app" && { echo "the program ended after the click"; tail -n 40 "$writable/out.log"; exit 1; }
title=$(xdotool getwindowname "$window")
[ "$title" = "Zorvane :: scenes/demo.zsc" ] || { echo "title after the click: '$title'"; exit 1; }

commit_bad_tag
converted() { grep -q "^Exception: Unable to convert value!$" "$writable/out.log"; }
wait_for 30 converted || { echo "no 'Unable to convert value!' on standard error"; exit 1; }
close_box "Exception"

# The "Scene" tab of the tool bar, then its second button, "Save As"; the save dialog takes the name.
open_page 165
save_dialog_up() { [ "$(window_pixels count 340 150 600 500 e6e6e6)" -ge 2000 ]; }
click_until 40 45 69 save_dialog_up || { echo "the save dialog is not on the screen (the screen is in screen.png)"; $pixels save 0 0 1600 1000 "$writable/screen.png"; exit 1; }
xdotool type --window "$window" "windowsaved"
xdotool key --window "$window" Return
saved() { [ -s "$writable/windowsaved.zsc" ]; }
wait_for 30 saved || { echo "the save dialog wrote no 'windowsaved.zsc'"; tail -n 40 "$writable/out.log"; exit 1; }
grep -q '"star"' "$writable/windowsaved.zsc" || { echo "'windowsaved.zsc' does not hold the demo level"; exit 1; }
# The save tells what it wrote, in a box and on standard error.
listed() { grep -q "^Zorvane: Saved files list:$" "$writable/out.log"; }
wait_for 30 listed || { echo "no list of the saved files on standard error"; exit 1; }
close_box "Zorvane"
renamed() { [ "$(xdotool getwindowname "$window")" = "Zorvane :: windowsaved.zsc" ]; }
wait_for 30 renamed || { echo "title after the save: '$(xdotool getwindowname "$window")'"; exit 1; }
title=$(xdotool getwindowname "$window")
mv "$writable/windowsaved.zsc" "$writable/before.zsc"

# The "Modify" tab and its second button, the Translation tool; a click into the view's empty sky,
# then the Right arrow held until the crate is seen to move: the keys reach the tool because the
# view kept the focus. The save button (the first of "Scene") writes the level again, with the
# crate further right.
open_page 37
xdotool mousemove --window "$window" 45 69 click 1
xdotool mousemove --window "$window" 400 250 click 1
crate=$(window_pixels digest 680 500 200 100)
xdotool keydown --window "$window" Right
wait_for 30 digest_changed 680 500 200 100 "$crate" || { xdotool keyup --window "$window" Right; echo "the Right arrow did not move the crate on the screen"; exit 1; }
xdotool keyup --window "$window" Right
open_page 165
xdotool mousemove --window "$window" 15 69 click 1
wait_for 30 saved || { echo "the save button wrote no 'windowsaved.zsc'"; tail -n 40 "$writable/out.log"; exit 1; }
close_box "Zorvane"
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
# The Return typed at the window while a box was up reached no widget: the bad value was committed
# once, and the saved-files list was shown for the two saves only.
commits=$(grep -c "^Exception: Unable to convert value!$" "$writable/out.log")
[ "$commits" -eq 1 ] || { echo "'Unable to convert value!' came $commits times"; exit 1; }
lists=$(grep -c "^Zorvane: Saved files list:$" "$writable/out.log")
[ "$lists" -eq 2 ] || { echo "the saved-files list came $lists times"; exit 1; }

stop_editor 30 "at the end"
echo "window title: $title"
