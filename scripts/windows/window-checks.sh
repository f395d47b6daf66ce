# The windows under Wine, used as a person uses them, each against its simulated board
# on COM1 (a pseudo-terminal) while COM2 leads nowhere; the scopes beside the Linux program
# on a board of its own, which must draw the same picture and write the same record.
# Sourced by scripts/test-windows after desktop.sh; uses its start_board, received,
# comparable, check_failed and the counters, and setup.sh's window programs.

# Places in the scopes' windows, client pixels: the client size, the drawing area (left,
# top, width, height), Single shot, Start, Stopp and the "Com2" item.
declare -A scope_title=([tarnel]="Zwei-Kanal Betrieb" [borvis]="2 Kanal Zora")
declare -A scope_box_title=([tarnel]="Tarnel" [borvis]="Borvis")
declare -A scope_client=([tarnel]="523 417" [borvis]="921 426")
declare -A scope_area=([tarnel]="10 5 500 260" [borvis]="15 0 900 260")
declare -A scope_single_shot=([tarnel]="148 308" [borvis]="208 318")
declare -A scope_start=([tarnel]="35 308" [borvis]="28 318")
declare -A scope_stopp=([tarnel]="35 308" [borvis]="118 318")
declare -A scope_com2=([tarnel]="470 387" [borvis]="492 386")

# Pendra's window, client pixels (its places are twips / 15).
pendra_title="VARO Interface"
pendra_client="451 469"
pendra_text5="372 222"                       # the digital inputs' number
pendra_ain_texts=("380 46" "380 86" "380 126" "380 166")   # Text1..Text4, the volts
pendra_dout_bit0="304 400"                   # Check1
pendra_dout_bit7="80 400"                    # Check8
pendra_aout_a_right="313 312"                # HScroll1's right arrow
pendra_option2="224 448"
# Its History window: the client size it opens with, and its first span button, "1 min".
history_client="760 460"
history_span_1min="30 22"
# The inputs in the chart and their colours.
history_inputs=(AinA AinB AinC AinD)
history_colours=("#1F77B4" "#D62728" "#2CA02C" "#FF7F0E")

# Where the checks keep the pictures of the windows they look at: $BOARDHOST_SHOTS when set.
shots=${BOARDHOST_SHOTS:-$run/shots}
mkdir -p "$shots"

check_passed() { echo "ok: $*"; }
# Counts a check; passes with $2 when status $1 is 0, else fails with $3.
verdict() {
    checks=$((checks + 1))
    if [ "$1" = 0 ]; then check_passed "$2"; else check_failed "$3"; fi
}

# Starts the Linux program $1 with COM1 at the link $2 and COM2 leading nowhere.
start_linux_program() {
    SERIAL_COM1=$2 SERIAL_COM2=$run/nowhere/com2 "$linux_bin/$1" >"$run/$1.linux.log" 2>&1 &
    program_pid=$!
    program_pids+=("$program_pid")
}
# Starts the Windows program at the path $1 under Wine.
start_wine_program() {
    local name
    name=$(basename "$1" .exe)
    wine "$1" >"$run/$name.wine.log" 2>&1 &
    program_pid=$!
    program_pids+=("$program_pid")
}
# Ends program $2, whose window is $1, as a person does (Alt+F4 under Wine, which draws the
# frame; the session's end on Linux, which has no window manager here) and waits for it.
# Fails unless it ends within 20 s with status 0, saying why in $close_failure.
close_failure=""
close_program() {
    local window=$1 pid=$2 status=0
    close_failure=""
    if xprop -id "$window" WM_CLASS 2>/dev/null | grep -q '\.exe"'; then
        press "$window" alt+F4
    else
        kill -TERM "$pid"
    fi
    wait_for "! kill -0 $pid 2>/dev/null" 20 || { kill "$pid"; close_failure="did not end"; return 1; }
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { close_failure="ended with status $status"; return 1; }
}

# The number of requests board $1 has received.
requests() { grep -c 'rx 0xAA' "$run/$1.err" || true; }

# Waits until the scope $1's window $2 shows trace B (fuchsia) in its drawing area.
wait_drawn() {
    local area
    read -r -a area <<<"${scope_area[$1]}"
    wait_for "[ \"\$(pixels_of_colour $2 ${scope_client[$1]} '#FF00FF' ${area[2]} ${area[3]} ${area[0]} ${area[1]})\" -gt 100 ]" 20
}

# Clicks Single shot in the scope $1's window $2 and waits until board $3 has received the
# request and the window has drawn the record.
single_shot() {
    local before
    before=$(requests "$3")
    # shellcheck disable=SC2086
    click_at "$2" ${scope_client[$1]} ${scope_single_shot[$1]}
    wait_for "[ \$(requests $3) -gt $before ]" 20 && wait_drawn "$1" "$2"
}

# The path $1 as a Windows program under Wine names it.
windows_path() { echo "Z:${1//\//\\}"; }

# In window $2 of program class $1: the shortcut $3 opens the file dialog $4, which is given
# the path $5 (as the program names it, for Windows programs). A save ($6 "save") is done
# when the file is there, as it is written whole under a temporary name and renamed.
# With no window manager the checks move the keyboard between windows by hand, and a key
# that comes as a dialog of one program closes and another window takes the keyboard can
# be lost (seen once in about 45 runs of these checks): the shortcut is pressed again, as a
# person would, when its dialog has not come within 10 s. Pressed again while the dialog is
# open, it reaches the dialog, which has no such shortcut.
through_dialog() {
    local path=$5 attempt
    [[ $1 != *.exe ]] || path=$(windows_path "$5")
    for attempt in 1 2 3; do
        press "$2" "$3"
        ! find_window "$1" "$4" 10 >/dev/null || break
    done
    choose_file "$1" "$4" "$path" || return 1
    [ "${6:-}" != save ] || wait_for "[ -f '$5' ]" 10 || { echo "$5 was not written"; return 1; }
}

# The reason Windows gives for COM2, in the system's own words, as boardctl.exe told it on
# standard error (a text stream, with CR LF line ends): "Reason: no such device (The
# system cannot find the path specified)". The windows word the kind in German ("Grund:
# Gerät nicht vorhanden (…)"), so the words in parentheses are what both must show.
com2_reason() { tr -d '\r' <"$run/com2.reason" | sed -n 's/^Reason: [^(]*(\(.*\))$/\1/p' | head -n1; }

# Saves a picture of window $1 as $2 once two pictures a moment apart are the same (the
# window has drawn itself), or after 10 s.
shoot_settled() {
    shoot "$1" "$2"
    wait_for "shoot $1 '$run/settled.png' && cmp -s '$run/settled.png' '$2' || { cp '$run/settled.png' '$2'; false; }" 10 \
        || true
}

# Pictures of the tool windows "Messwerte" and "Spektrum" of scope window $2 (program class
# $1) as $shots/$3-messwerte.png and $3-spektrum.png, each opened and closed again by its
# shortcut: for people to compare across the platforms, not a check.
shoot_tool_windows() {
    local tool key name file window
    for tool in "ctrl+m Messwerte messwerte" "ctrl+f Spektrum spektrum"; do
        read -r key name file <<<"$tool"
        press "$2" "$key"
        window=$(find_window "$1" "$name" 10) || { echo "no tool window $name of $1 to take a picture of"; continue; }
        shoot_settled "$window" "$shots/$3-$file.png"
        press "$2" "$key"
        window_gone "$window" 10 || true
    done
}

# One scope ($1): the Linux program's first capture, then the Windows program's on a new
# board of the same kind, their pictures and records, the records opened across, the
# continuous cycle, a port that leads nowhere and the end.
scope_checks() {
    local p=$1 linux_window wine_window linux_pid wine_pid board_linux="$1-linux-board" board_wine="$1-wine-board"
    local class="$p.exe" detail status
    echo "== $p"
    start_board "${boardhost_board_of[$p]}" "$run/$p-linux-link" "$board_linux"
    start_linux_program "$p" "$run/$p-linux-link"
    linux_pid=$program_pid
    linux_window=$(find_window "$p" "${scope_title[$p]}") || { check_failed "$p: the Linux window did not open: $(tail -n 5 "$run/$p.linux.log")"; return; }
    if ! single_shot "$p" "$linux_window" "$board_linux" \
        || ! through_dialog "$p" "$linux_window" ctrl+shift+s "Bild speichern" "$run/$p-linux.png" save \
        || ! through_dialog "$p" "$linux_window" ctrl+s "Aufnahme speichern" "$run/$p-linux.csv" save; then
        check_failed "$p: the Linux program's capture was not drawn and saved"
        return
    fi
    shoot "$linux_window" "$shots/$p-linux.png"
    shoot_tool_windows "$p" "$linux_window" "$p-linux"

    start_board "${boardhost_board_of[$p]}" "$run/com1" "$board_wine"
    start_wine_program "$windows_bin/$p.exe"
    wine_pid=$program_pid
    wine_window=$(find_window "$class" "${scope_title[$p]}" 60) \
        || { check_failed "$p.exe: the window did not open: $(cat "$run/$p.wine.log")"; return; }

    status=0
    single_shot "$p" "$wine_window" "$board_wine" || status=$?
    verdict "$status" "$p.exe: Single shot, the record drawn" "$p.exe: Single shot drew no record"
    status=0
    { through_dialog "$class" "$wine_window" ctrl+shift+s "Bild speichern" "$run/$p-wine.png" save \
          && detail=$(same_pixels "$run/$p-wine.png" "$run/$p-linux.png"); } || status=$?
    verdict "$status" "$p.exe: \"Bild speichern…\" through the file dialog, the same pixels as Linux" \
            "$p.exe: the picture differs from the Linux program's: $detail"
    status=0
    through_dialog "$class" "$wine_window" ctrl+s "Aufnahme speichern" "$run/$p-wine.csv" save \
        && cmp -s <(comparable "$run/$p-wine.csv") <(comparable "$run/$p-linux.csv") || status=$?
    verdict "$status" "$p.exe: \"Aufnahme speichern…\", the Linux program's record byte for byte but the capture time" \
            "$p.exe: the record differs from the Linux program's: $(diff <(comparable "$run/$p-wine.csv") <(comparable "$run/$p-linux.csv") | head -n 4)"
    shoot "$wine_window" "$shots/$p-wine.png"
    shoot_tool_windows "$class" "$wine_window" "$p-wine"

    # The continuous cycle: Start, captures one after another, Stopp.
    local before
    before=$(requests "$board_wine")
    status=0
    # shellcheck disable=SC2086
    { click_at "$wine_window" ${scope_client[$p]} ${scope_start[$p]} \
          && wait_for "[ \$(requests $board_wine) -ge $((before + 3)) ]" 30 \
          && click_at "$wine_window" ${scope_client[$p]} ${scope_stopp[$p]} \
          && wait_drawn "$p" "$wine_window"; } || status=$?
    verdict "$status" "$p.exe: Start, $(( $(requests "$board_wine") - before )) captures drawn, Stopp" \
            "$p.exe: Start ran no captures ($(( $(requests "$board_wine") - before )) requests)"

    # Each opens the other's record and draws the same picture from it.
    status=0
    { through_dialog "$class" "$wine_window" ctrl+o "Aufnahme öffnen" "$run/$p-linux.csv" \
          && through_dialog "$class" "$wine_window" ctrl+shift+s "Bild speichern" "$run/$p-wine-opened.png" save \
          && detail=$(same_pixels "$run/$p-wine-opened.png" "$run/$p-linux.png"); } || status=$?
    verdict "$status" "$p.exe: the Linux record opened, the same picture" "$p.exe: the Linux record opened under Windows: $detail"
    status=0
    { through_dialog "$p" "$linux_window" ctrl+o "Aufnahme öffnen" "$run/$p-wine.csv" \
          && through_dialog "$p" "$linux_window" ctrl+shift+s "Bild speichern" "$run/$p-linux-opened.png" save \
          && detail=$(same_pixels "$run/$p-linux-opened.png" "$run/$p-wine.png"); } || status=$?
    verdict "$status" "$p: the Windows record opened on Linux, the same picture" "$p: the Windows record opened on Linux: $detail"

    # COM2 leads nowhere: its box names the device and Windows' reason, then COM1 is taken
    # again and captures go on.
    local box reason
    reason=$(com2_reason)
    status=0
    # shellcheck disable=SC2086
    click_at "$wine_window" ${scope_client[$p]} ${scope_com2[$p]}
    box=$(box_text "$class" "${scope_box_title[$p]}") || status=1
    printf '%s\n' "$box" >"$run/$p-com2-box.txt"
    shoot_if_there "$class" "${scope_box_title[$p]}" "$shots/$p-wine-com2.png"
    grep -qF "Öffnen der Com2 fehlgeschlagen" <<<"$box" && grep -qF '\\.\COM2' <<<"$box" \
        && [ -n "$reason" ] && grep -qF "$reason" <<<"$box" \
        && grep -q '^Vorhandene serielle Geräte: .*COM1' <<<"$box" || status=1
    confirm_box "$class" "${scope_box_title[$p]}" || status=1
    single_shot "$p" "$wine_window" "$board_wine" || status=1
    verdict "$status" "$p.exe: Com2 shows its box with Windows' reason ($reason) and the ports there, then Com1 captures again" \
            "$p.exe: the Com2 box: $(tr '\n' '|' <<<"$box")"

    status=0
    close_program "$wine_window" "$wine_pid" || status=$?
    verdict "$status" "$p.exe: Alt+F4 ends it with status 0" "$p.exe: at Alt+F4 it $close_failure"
    close_program "$linux_window" "$linux_pid" || true
    stop_board "$board_linux"
    stop_board "$board_wine"
}

# The text of line edit at client $4, $5 of window $1 (client size $2 x $3), as Ctrl+A and
# Ctrl+C copy it. A poll that sets the text between the two keys clears the selection, and
# nothing is copied: then once more.
field_text() {
    local text="" attempt
    click_at "$1" "$2" "$3" "$4" "$5"
    for attempt in 1 2 3 4 5; do
        text=$(copied "$1" ctrl+a ctrl+c)
        [ -z "$text" ] || break
    done
    [ -n "$text" ] || return 1
    printf '%s\n' "$text"
}

# The number of pixels of each input's colour in window $1's History chart, "AinA=N ...".
history_pixels() {
    local row text=""
    for row in 0 1 2 3; do
        # shellcheck disable=SC2086
        text+="${history_inputs[$row]}=$(pixels_of_colour "$1" $history_client "${history_colours[$row]}" $history_client 0 0) "
    done
    echo "${text% }"
}

# Pendra's History window (program class $1, panel window $2, shots named after $3): Ctrl+H
# opens it, and on the 1 min span its chart draws each of the four analog inputs as the
# panel polls, in its colour: more pixels of it than the legend's sample line (some 30)
# holds, within 30 s. Ctrl+H in the History window closes it again.
history_check() {
    local class=$1 panel=$2 history status=0 detail="" counts=""
    press "$panel" ctrl+h
    if history=$(find_window "$class" History 30); then
        # shellcheck disable=SC2086
        click_at "$history" $history_client $history_span_1min
        wait_for 'counts=$(history_pixels "$history"); [ -z "$(tr " " "\n" <<<"$counts" | awk -F= "\$2 <= 150")" ]' 30 \
            || { status=1; detail="the inputs' pixels: $counts"; }
        shoot "$history" "$shots/pendra-history-$3.png"
        press "$history" ctrl+h
        window_gone "$history" 10 || { status=1; detail+=" Ctrl+H left it open"; }
    else
        status=1
        detail="no History window ($(visible_windows))"
    fi
    verdict "$status" "$class: Ctrl+H opens History, its chart draws the four inputs ($counts)" \
            "$class: History: $detail"
}

# Pendra: the inputs the simulated board sets (a bit running through the eight digital
# inputs every 250 ms, analog input A a ramp over 10 s), an output click and a scroll bar
# reaching the board, the History window, COM2's box, the end.
pendra_checks() {
    local window pid board="varo-wine-board" status values=() din volts before after detail
    echo "== pendra"
    start_board varo "$run/com1" "$board"
    start_wine_program "$windows_bin/pendra.exe"
    pid=$program_pid
    # shellcheck disable=SC2086
    window=$(find_window pendra.exe "$pendra_title" 60) \
        || { check_failed "pendra.exe: the window did not open: $(cat "$run/pendra.wine.log")"; return; }

    # Text5 shows the digital inputs as a number: one bit at a time, moving on. The panel
    # polls every 500 ms and sees every other bit, so the number comes round every 2 s. A
    # copy takes its own while (often whole seconds: each poll that changes the number drops
    # the selection it copies), so samples a fixed pause apart can all land on the same
    # number: the pauses step through the poll's four places, and sampling goes on until two
    # numbers are seen.
    status=0
    for pause in 0.55 1.05 1.55 0.55 1.05 1.55 0.55 1.05; do
        # shellcheck disable=SC2086
        din=$(field_text "$window" $pendra_client $pendra_text5) || { status=1; break; }
        values+=("$din")
        case $din in 1|2|4|8|16|32|64|128) ;; *) status=1 ;; esac
        [ "${#values[@]}" -ge 5 ] && [ "$(printf '%s\n' "${values[@]}" | sort -u | wc -l)" -ge 2 ] && break
        sleep "$pause"
    done
    [ "$(printf '%s\n' "${values[@]}" | sort -u | wc -l)" -ge 2 ] || status=1
    verdict "$status" "pendra.exe: the digital inputs shown as the board runs its bit: ${values[*]}" \
            "pendra.exe: the digital inputs shown: ${values[*]}"

    # Text1..Text4 show volts; input A climbs.
    status=0
    volts=()
    for place in "${pendra_ain_texts[@]}"; do
        # shellcheck disable=SC2086
        detail=$(field_text "$window" $pendra_client $place) || { status=1; break; }
        volts+=("$detail")
        awk -v t="$detail" 'BEGIN { n = t + 0; exit !(t ~ /^[0-9]+([.,][0-9]+)? V$/ && n >= 0 && n <= 5.2) }' || status=1
    done
    # shellcheck disable=SC2086
    before=$(field_text "$window" $pendra_client ${pendra_ain_texts[0]}) || status=1
    sleep 1.2
    # shellcheck disable=SC2086
    after=$(field_text "$window" $pendra_client ${pendra_ain_texts[0]}) || status=1
    [ "$before" != "$after" ] || status=1
    verdict "$status" "pendra.exe: the analog inputs shown as volts (${volts[*]}), input A moving ($before, $after)" \
            "pendra.exe: the analog inputs shown: ${volts[*]}; input A $before then $after"

    # A click on an output box and on a scroll bar's arrow reach the board.
    status=0
    # shellcheck disable=SC2086
    click_at "$window" $pendra_client $pendra_dout_bit0
    wait_for "grep -q '^Dout 00000001$' '$run/$board.out'" 10 || status=1
    # shellcheck disable=SC2086
    click_at "$window" $pendra_client $pendra_dout_bit7
    wait_for "grep -q '^Dout 10000001$' '$run/$board.out'" 10 || status=1
    # shellcheck disable=SC2086
    click_at "$window" $pendra_client $pendra_aout_a_right
    wait_for "grep -q '^AoutA 1 = 0.02 V$' '$run/$board.out'" 10 || status=1
    verdict "$status" "pendra.exe: output boxes and AoutA's scroll bar reach the board: $(tail -n +2 "$run/$board.out" | paste -sd, -)" \
            "pendra.exe: the board reported: $(tail -n +2 "$run/$board.out" | paste -sd, -)"
    shoot "$window" "$shots/pendra-wine.png"

    history_check pendra.exe "$window" wine

    # COM2 leads nowhere.
    local box reason
    reason=$(com2_reason)
    status=0
    # shellcheck disable=SC2086
    click_at "$window" $pendra_client $pendra_option2
    box=$(box_text pendra.exe Pendra) || status=1
    printf '%s\n' "$box" >"$run/pendra-com2-box.txt"
    shoot_if_there pendra.exe Pendra "$shots/pendra-wine-com2.png"
    grep -qF "COM2 Error" <<<"$box" && grep -qF '\\.\COM2' <<<"$box" && [ -n "$reason" ] \
        && grep -qF "$reason" <<<"$box" && grep -q '^Serial devices on this machine: .*COM1' <<<"$box" || status=1
    confirm_box pendra.exe Pendra || status=1
    verdict "$status" "pendra.exe: COM2 shows its box with Windows' reason ($reason) and the ports there" \
            "pendra.exe: the COM2 box: $(tr '\n' '|' <<<"$box")"

    status=0
    close_program "$window" "$pid" || status=$?
    verdict "$status" "pendra.exe: Alt+F4 ends it with status 0" "pendra.exe: at Alt+F4 it $close_failure"
    stop_board "$board"

    # The Linux panel beside it, for the pictures.
    start_board varo "$run/varo-linux-link" varo-linux-board
    start_linux_program pendra "$run/varo-linux-link"
    pid=$program_pid
    if window=$(find_window pendra "$pendra_title"); then
        # shellcheck disable=SC2086
        click_at "$window" $pendra_client $pendra_dout_bit0
        wait_for "grep -q '^Dout 00000001$' '$run/varo-linux-board.out'" 10 || true
        shoot "$window" "$shots/pendra-linux.png"
        history_check pendra "$window" linux
        close_program "$window" "$pid" || true
    fi
    stop_board varo-linux-board
}

# The checks of the window program $1: a scope's, where the places above name it, else its
# own ($1_checks). A program with neither fails, so that none goes untried.
window_checks() {
    if [ -n "${scope_title[$1]:-}" ]; then
        scope_checks "$1"
    elif declare -F "$1_checks" >/dev/null; then
        "$1_checks"
    else
        verdict 1 "" "$1: no checks of its window under Wine"
    fi
}
