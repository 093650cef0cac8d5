#!/usr/bin/env bash
# The real program on a virtual screen, driven by keys as a user drives it: text typed into a page
# is kept in a recovery copy; a second program started meanwhile does not offer that copy; the
# first is killed with SIGKILL; the next start offers the copy, Restore (the default button, Enter)
# brings the text back and Ctrl+S writes exactly what was typed. A copy discarded is gone, and a
# normal end (the window closed) leaves nothing in the program's folder.
# Usage: crashrecovery.sh PROGRAM CLOSEWINDOW SCRATCH_FOLDER
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    rm -rf "$3"
    mkdir -p "$3"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    exec timeout 280 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
program=$2
closewindow=$3
scratch=$4
export XDG_STATE_HOME=$scratch/state
export QT_QPA_PLATFORM=xcb
recovery=$XDG_STATE_HOME/vellumark/recovery
page=$scratch/page.html
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Waits up to 20 s for a command to succeed.
wait_for() {
    for _ in $(seq 200); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }
copies() { find "$recovery" -name 'run-*.*' 2>/dev/null | sort; }
copy_holds() { [ -n "$(copies)" ] && grep -qF "$1" $(copies); }
close_normally() { # pid title
    "$closewindow" "$(window_named "$2")"
    local i
    for i in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    wait "$1" || fail "the program ended with $? after its window was closed"
}
# Types into the page's window once it is up.
start_and_type() { # text
    "$program" "$page" &
    pid=$!
    wait_for has_window "page.html - Vellumark" || fail "no window for the page"
    xdotool windowfocus --sync "$(window_named "page.html - Vellumark")"
    sleep 0.5
    xdotool type --delay 30 "$1"
}

printf '<p>x</p>\n' >"$page"
start_and_type "hello"
wait_for copy_holds "hello<p>x</p>" || fail "no recovery copy holds the text typed"
first=$pid

# A second program started now leaves the first one's copy alone and offers nothing.
"$program" &
second=$!
wait_for has_window "Untitled-1 - Vellumark" || fail "the second program shows no window"
sleep 2
has_window "^Vellumark$" && fail "the second program offered the copy of a program still running"
close_normally "$second" "Untitled-1 - Vellumark"
copy_holds "hello<p>x</p>" || fail "the copy went when the second program ended"

kill -KILL "$first"
wait "$first" 2>/dev/null || true
[ "$(cat "$page")" = "<p>x</p>" ] || fail "the page was written before it was saved"

# The next start offers the copy; Enter restores it; Ctrl+S saves what was typed.
"$program" &
third=$!
wait_for has_window "^Vellumark$" || fail "the copy was not offered"
xdotool windowfocus --sync "$(window_named "^Vellumark$")"
xdotool key Return
wait_for has_window "page.html - Vellumark" || fail "no document restored"
xdotool windowfocus --sync "$(window_named "page.html - Vellumark")"
sleep 0.5
xdotool key ctrl+s
wait_for grep -qxF "hello<p>x</p>" "$page" || fail "the page saved holds '$(cat "$page")'"
close_normally "$third" "page.html - Vellumark"
[ ! -e "$XDG_STATE_HOME/vellumark" ] || fail "a normal end left $(find "$XDG_STATE_HOME")"

# Discard (the second button) removes the copy and opens nothing.
start_and_type "bye"
wait_for copy_holds "byehello" || fail "no recovery copy of the second typing"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
"$program" &
fourth=$!
wait_for has_window "^Vellumark$" || fail "the second copy was not offered"
xdotool windowfocus --sync "$(window_named "^Vellumark$")"
xdotool key Tab space
wait_for has_window "Untitled-1 - Vellumark" || fail "no main window after Discard"
[ -z "$(copies)" ] || fail "Discard left $(copies)"
close_normally "$fourth" "Untitled-1 - Vellumark"
[ ! -e "$XDG_STATE_HOME/vellumark" ] || fail "a normal end after Discard left $(find "$XDG_STATE_HOME")"
grep -qxF "hello<p>x</p>" "$page" || fail "Discard changed the page"

[ "$failures" -eq 0 ] || exit 1
echo "typed, killed, restored and discarded"
