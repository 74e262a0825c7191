#!/bin/sh
# TERM ends the editor while a message box is up, whichever box the machine shows (WindowTest.sh):
# a private Xvfb display, the editor on the demo level, the crate's "Tag" row given letters so that
# the "Unable to convert value!" box comes up, then TERM. The program ends within a few seconds with
# status 0 and leaves no box on the screen. Exit 77 (skipped) when Xvfb or xdotool is missing.
# Arguments: the zorvane program, the content folder, a scratch writable folder, and optionally the
# Xvfb font path ("built-ins": no core fonts, so that the engine's box shows).
. "$(dirname "$0")/WindowTest.sh"
start_display
start_editor
focus_view
commit_bad_tag
wait_box "Exception"

# A few seconds, with room for the sanitizers' exit on a loaded machine.
stop_editor 10 "with the $box box up"
wait_for 10 box_gone "Exception" || { echo "the $box box is still on the screen after the program ended"; exit 1; }
echo "TERM ended the program with the $box box up"
