# Shared by the window tests (sourced by sh, with the arguments: the zorvane program, the content
# folder, a scratch writable folder and optionally an Xvfb font path): a private Xvfb display, the editor started on it,
# waits with a deadline, and the message box found whichever kind the machine shows: SDL's own X11
# box (a window of its own, where the X server has core fonts) or the engine's box drawn in the
# editor's window (where it has none). Everything started here is ended at exit.
set -u
program=$1
content=$2
writable=$3
# Empty for the server's default font path.
fonts=${4:-}

command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || { echo "Xvfb or xdotool missing"; exit 77; }
pixels="python3 $(dirname "$0")/ScreenPixels.py"
rm -rf "$writable" && mkdir -p "$writable"
app=""
xvfb=""

# Ends the program (TERM, then KILL after a deadline, with any box process it started) and Xvfb.
finish() {
    if [ -n "$app" ]; then
        kill -TERM "$app" 2>/dev/null
        wait_for 15 gone "$app" || { pkill -KILL -P "$app" 2>/dev/null; kill -KILL "$app" 2>/dev/null; }
    fi
    [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap finish EXIT

gone() { ! kill -0 "$1" 2>/dev/null; }

# wait_for SECONDS COMMAND...: runs the command every tenth of a second until it succeeds (0) or
# the seconds have passed on the wall clock (1).
wait_for() {
    limit=$(($(date +%s) + $1))
    shift
    while ! "$@"; do
        [ "$(date +%s)" -ge "$limit" ] && return 1
        sleep 0.1
    done
    return 0
}

# start_display: Xvfb on a free display number, with the font path asked for.
start_display() {
    displayfile="$writable/display"
    if [ -n "$fonts" ]; then
        Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp -fp "$fonts" >"$displayfile" 2>"$writable/xvfb.log" &
    else
        Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp >"$displayfile" 2>"$writable/xvfb.log" &
    fi
    xvfb=$!
    wait_for 20 test -s "$displayfile" || { echo "Xvfb did not start"; cat "$writable/xvfb.log"; exit 1; }
    DISPLAY=:$(head -n 1 "$displayfile")
    export DISPLAY
    # A window on the X display, not the tests' dummy video driver and surfaceless EGL.
    export SDL_VIDEODRIVER=x11
    unset EGL_PLATFORM
    # The X11 and D-Bus libraries of a real window keep allocations until exit that the leak checker
    # reports as leaks; the engine's own leaks are checked by the headless tests.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
    # An optional window manager for trying the tests under one (none is needed).
    if [ -n "${ZORVANE_TEST_WM:-}" ]; then
        $ZORVANE_TEST_WM >"$writable/wm.log" 2>&1 &
    fi
}

# start_editor: the editor on the demo level with the crate selected; window is its X window.
start_editor() {
    "$program" --content "$content" --writable "$writable" --edit --select root/crate --size 1280x800 \
        --frames 1000000 >"$writable/out.log" 2>&1 &
    app=$!
    window=""
    find_editor() {
        gone "$app" && return 0
        window=$(xdotool search --name "^Zorvane :: scenes/demo.zsc$" 2>/dev/null | head -n 1)
        [ -n "$window" ]
    }
    wait_for 90 find_editor
    gone "$app" && { echo "the program ended early"; tail -n 40 "$writable/out.log"; exit 1; }
    [ -n "$window" ] || { echo "no window titled 'Zorvane :: scenes/demo.zsc'"; exit 1; }
}

# window_pixels COMMAND X Y ...: ScreenPixels on a rectangle given in the editor window's own
# coordinates (a window manager may have placed and framed the window anywhere on the screen).
window_pixels() { $pixels --window "$window" "$@"; }

# stop_editor SECONDS WHAT: TERM, and the program must end within the seconds with status 0.
stop_editor() {
    kill -TERM "$app"
    wait_for "$1" gone "$app" || { echo "the program did not end within $1 s of TERM $2"; exit 1; }
    wait "$app"
    status=$?
    app=""
    [ $status -eq 0 ] || { echo "the program exited with $status"; tail -n 40 "$writable/out.log"; exit 1; }
}

# The engine's box: its light title bar across the middle of the editor's window.
engine_box_pixels() { window_pixels count 540 250 200 300 e6e6e6; }

# find_box TITLE: sets box to "sdl" (and boxwindow) or "engine" when a box with that title is up.
find_box() {
    boxwindow=$($pixels window "$1")
    if [ -n "$boxwindow" ]; then
        box=sdl
        return 0
    fi
    if [ "$(engine_box_pixels)" -ge 2000 ]; then
        box=engine
        return 0
    fi
    box=""
    return 1
}

# wait_box TITLE: waits for the box; fails the test when none comes.
wait_box() {
    wait_for 30 find_box "$1" || { $pixels save 0 0 1600 1000 "$writable/screen.png"; echo "the box '$1' is not on the screen ($(engine_box_pixels) title-bar pixels, no window of its own; the screen is in screen.png)"; tail -n 20 "$writable/out.log"; exit 1; }
    echo "the box '$1' is the $box box"
}

box_gone() {
    if [ "$box" = sdl ]; then
        [ -z "$($pixels window "$1")" ]
    else
        ! xdotool getwindowname "$window" >/dev/null 2>&1 || [ "$(engine_box_pixels)" -eq 0 ]
    fi
}

# close_box TITLE: Return closes the box. With SDL's box a Return typed at the editor's window comes
# first, as where no window manager gives the box the keyboard: it must not reach the editor.
close_box() {
    wait_box "$1"
    if [ "$box" = sdl ]; then
        xdotool key --window "$window" Return
        xdotool key --window "$boxwindow" Return
    else
        xdotool key --window "$window" Return
    fi
    wait_for 20 box_gone "$1" || { echo "Return left the box '$1' on the screen"; exit 1; }
}

# focus_view: a click into the middle of the editor view, between the tree and the right panel,
# and the wait until the view's orange focus frame (its top edge, one line across the view's design
# area, 880 pixels wide at this size) is drawn after the release.
frame_drawn() { [ "$(window_pixels count 200 185 880 20 ff8000)" -ge 880 ]; }
focus_view() {
    xdotool mousemove --window "$window" 640 400 click 1
    wait_for 60 frame_drawn || { echo "focus frame after the release: $(window_pixels count 200 185 880 20 ff8000) orange pixels"; exit 1; }
}

# commit_bad_tag: the crate's "Tag" row given letters and Return: the "Unable to convert value!"
# box comes up over the editor.
commit_bad_tag() {
    xdotool mousemove --window "$window" 1190 189 click 1
    xdotool key --window "$window" BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --window "$window" "abc"
    xdotool key --window "$window" Return
}

# open_page X: a click on the tool bar's tab at X, and the wait until the row of buttons below it is
# drawn anew: a click that follows in the same frame would still meet the page shown before.
open_page() {
    buttons=$(window_pixels digest 0 55 400 30)
    xdotool mousemove --window "$window" "$1" 15 click 1
    wait_for 30 digest_changed 0 55 400 30 "$buttons" || { echo "the tab at $1 showed no other buttons"; exit 1; }
}

# click_until SECONDS X Y COMMAND...: a click at X,Y of the window, again every eight seconds while
# the command does not succeed, until SECONDS have passed (1). On a loaded machine a click sent as a
# page of the tool bar is still coming in can meet the page before it and do nothing.
click_until() {
    limit=$(($(date +%s) + $1))
    x=$2
    y=$3
    shift 3
    while :; do
        xdotool mousemove --window "$window" "$x" "$y" click 1
        wait_for 8 "$@" && return 0
        [ "$(date +%s)" -ge "$limit" ] && return 1
    done
}

# digest_changed X Y W H OLD: waits until the rectangle's pixels differ from the digest OLD.
digest_changed() { [ "$(window_pixels digest "$1" "$2" "$3" "$4")" != "$5" ]; }
