# The installer under Wine: a silent install, what it put in place (the programs, Qt's
# DLLs, the Start-menu entries, the entry in the installed-programs list), tarnel.exe run
# from the installed folder against the simulated board, a silent uninstall, and nothing
# left behind. Sourced by scripts/test-windows after window-checks.sh.

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\boardhost'

installer_checks() {
    local version setup installed start_menu status detail window pid
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
    setup=$boardhost_root/build-windows/boardhost-$version-setup.exe
    installed="$WINEPREFIX/drive_c/Program Files/Board host"
    start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Board host"
    echo "== installer $(basename "$setup")"

    status=0
    detail=""
    wine "$setup" /S >"$run/setup.log" 2>&1 || { status=$?; detail="exit $status"; }
    local file
    for file in tarnel.exe borvis.exe pendra.exe boardctl.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll \
                Qt6Widgets.dll libstdc++-6.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
        [ -f "$installed/$file" ] || { status=1; detail+=" no $file;"; }
    done
    for file in Tarnel.lnk Borvis.lnk Pendra.lnk; do
        [ -f "$start_menu/$file" ] || { status=1; detail+=" no Start-menu entry $file;"; }
    done
    wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q "Board host $version" \
        && wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -qF 'Uninstall.exe' \
        || { status=1; detail+=" no entry in the installed programs;"; }
    verdict "$status" "installer: /S installs the programs, Qt, the Start-menu entries and the installed-programs entry" \
            "installer: $detail $(cat "$run/setup.log")"

    # The installed Tarnel draws the Linux program's first capture, pixel for pixel.
    status=0
    detail=""
    start_board tarnel "$run/com1" installed-board
    start_wine_program "$installed/tarnel.exe"
    pid=$program_pid
    if window=$(find_window tarnel.exe "${scope_title[tarnel]}" 60); then
        { single_shot tarnel "$window" installed-board \
              && through_dialog tarnel.exe "$window" ctrl+shift+s "Bild speichern" "$run/tarnel-installed.png" save \
              && detail=$(same_pixels "$run/tarnel-installed.png" "$run/tarnel-linux.png"); } || status=1
        close_program "$window" "$pid" || { status=1; detail+=" $close_failure"; }
    else
        status=1
        detail="the window did not open: $(cat "$run/tarnel.wine.log")"
    fi
    stop_board installed-board
    verdict "$status" "installer: the installed tarnel.exe captures from COM1 and draws the Linux program's picture" \
            "installer: the installed tarnel.exe: $detail"

    # The uninstaller runs a copy of itself from the temporary folder and returns at once.
    status=0
    detail=""
    wine "$installed/Uninstall.exe" /S >"$run/uninstall.log" 2>&1 || { status=1; detail="exit status $?"; }
    wait_for '[ ! -e "$installed" ] && [ ! -e "$start_menu" ]' 60 || status=1
    [ ! -e "$installed" ] || { status=1; detail+=" left: $(cd "$installed" && find . -mindepth 1 | head -n 5 | paste -sd' ' -);"; }
    [ ! -e "$start_menu" ] || { status=1; detail+=" left the Start-menu folder;"; }
    ! wine reg query "$uninstall_key" >/dev/null 2>&1 || { status=1; detail+=" left the installed-programs entry;"; }
    verdict "$status" "installer: Uninstall.exe /S leaves no file, Start-menu entry or registry entry" \
            "installer: the uninstall $detail"
}
