# Using windows as a person does, on an X display of our own: finding a program's window,
# clicking at a control's place, pressing keys, typing a path into a file dialog, reading a
# message box (Ctrl+C copies its text) and taking a picture of a window. It works alike for
# the Linux programs and for the Windows programs under Wine, which draws their frames and
# title bars itself. Sourced by scripts/test-windows, which provides $run, wait_for and fail.

# Starts Xvfb on a display number nobody uses and points DISPLAY at it.
display_pid=""
start_display() {
    : >"$run/display.number"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display.number" \
         >"$run/xvfb.log" 2>&1 &
    display_pid=$!
    wait_for '[ -s "$run/display.number" ]' 20 || fail "Xvfb did not start: $(cat "$run/xvfb.log")"
    export DISPLAY=":$(cat "$run/display.number")"
}

stop_display() {
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    display_pid=""
}

# The visible window called exactly NAME whose class names CLASS ("tarnel" for the Linux
# program, "tarnel.exe" under Wine); waits up to $3 seconds (default 30) for it. Prints the
# newest one's id; fails when there is none.
find_window() {
    local class=$1 name=$2 deadline=$((SECONDS + ${3:-30})) window
    while :; do
        for window in $(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | tac); do
            if xprop -id "$window" WM_CLASS 2>/dev/null | grep -q "\"$class\""; then
                echo "$window"
                return 0
            fi
        done
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# The visible windows, named with their class, and the one with the keyboard: what a
# check that found no window saw instead.
visible_windows() {
    local window list=()
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        list+=("\"$(xdotool getwindowname "$window" 2>/dev/null)\" \
$(xprop -id "$window" WM_CLASS 2>/dev/null | sed 's/.*= //')")
    done
    printf 'windows: %s; keyboard: "%s"' "$(IFS='|'; echo "${list[*]}")" \
           "$(xdotool getwindowfocus getwindowname 2>/dev/null)"
}

# Whether window $1 has gone; waits up to $2 seconds (default 10).
window_gone() {
    wait_for "! xwininfo -id $1 2>/dev/null | grep -q IsViewable" "${2:-10}"
}

# The screen position of the client area of window $1, whose client area is $2 x $3
# pixels: a frame drawn around it (as Wine draws one) has borders of one width at the
# left, the right and the bottom, and the caption bar above. Prints "X Y".
client_origin() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local border=$(((WIDTH - $2) / 2))
    echo "$((X + border)) $((Y + HEIGHT - $3 - border))"
}

# Clicks at client position X, Y ($4, $5) of window $1 with client size $2 x $3, with mouse
# button $6 (1 unless given).
click_at() {
    local origin
    read -r -a origin < <(client_origin "$1" "$2" "$3")
    xdotool mousemove --sync "$((origin[0] + $4))" "$((origin[1] + $5))" click "${6:-1}"
}

# Gives window $1 the keyboard.
focus() {
    xdotool windowfocus "$1" 2>/dev/null || true
    wait_for "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" = $(($1)) ]" 5 || true
}

# Presses the keys (xdotool's names, such as ctrl+shift+s) in window $1.
press() {
    local window=$1; shift
    focus "$window"
    xdotool key --clearmodifiers "$@"
}

# What window $1 copies to the clipboard when the keys $2... are pressed in it (such as
# ctrl+a ctrl+c); empty when nothing comes within 3 s.
copied() {
    local window=$1 text=""; shift
    # What was copied before does not count. (xclip stays to hold the empty text until
    # the window takes the clipboard: it must not hold the output of $(copied ...).)
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    press "$window" "$@"
    wait_for 'text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null); [ -n "$text" ]' 3 || true
    printf '%s' "$text" | tr -d '\r'
}

# In the file dialog called TITLE ($2) of program class $1, which the last action opened:
# types the path $3 over the name in its file name field, which has the focus, makes sure
# the field holds it (Ctrl+C copies it) and presses Enter. Waits until the dialog has gone.
choose_file() {
    local dialog typed="" attempt
    dialog=$(find_window "$1" "$2") || { echo "no file dialog \"$2\" ($(visible_windows))"; return 1; }
    for attempt in 1 2 3 4 5; do
        press "$dialog" ctrl+a
        xdotool type --delay 10 "$3"
        typed=$(copied "$dialog" ctrl+a ctrl+c)
        [ "$typed" != "$3" ] || break
    done
    [ "$typed" = "$3" ] || { echo "the file dialog \"$2\" took \"$typed\" for \"$3\""; return 1; }
    press "$dialog" Return
    window_gone "$dialog" 10 || { echo "the file dialog \"$2\" stayed open"; return 1; }
}

# The text of the message box called TITLE ($2) of program class $1, as its Ctrl+C copies
# it (title, text and buttons), on standard output; the box stays open. Fails when no box
# comes within $3 seconds (default 30).
box_text() {
    local box text=""
    box=$(find_window "$1" "$2" "${3:-30}") || return 1
    text=$(copied "$box" ctrl+c)
    [ -n "$text" ] || return 1
    printf '%s\n' "$text"
}

# Confirms the message box called TITLE ($2) of program class $1 with Enter; fails unless
# it goes.
confirm_box() {
    local box
    box=$(find_window "$1" "$2" 5) || return 1
    press "$box" Return
    window_gone "$box" 10
}

# Saves a picture of window $1, frame included, as PNG file $2.
shoot() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root "$run/screen.png"
    convert "$run/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# Saves a picture of the window called $2 of program class $1, if there is one, as $3.
shoot_if_there() {
    local window
    if window=$(find_window "$1" "$2" 1); then shoot "$window" "$3"; fi
}

# The number of pixels of colour $4 (such as "#FF00FF") in the client rectangle $5 x $6 at
# $7, $8 of window $1 (client size $2 x $3) on the screen now.
pixels_of_colour() {
    local origin
    read -r -a origin < <(client_origin "$1" "$2" "$3")
    import -window root "$run/screen.png"
    convert "$run/screen.png" -crop "${5}x${6}+$((origin[0] + $7))+$((origin[1] + $8))" +repage \
            -fill black +opaque "$4" -fill white -opaque "$4" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Whether the PNG files $1 and $2 hold the same pixels; prints how many differ otherwise.
same_pixels() {
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) && return 0
    echo "$differing pixels differ"
    return 1
}
