# The installer under Wine: a silent install, what it put in place (the programs, Qt's
# DLLs, the chart library, the README and licence, the Start-menu entries, the entry in the
# installed-programs list), tarnel.exe run from the installed folder against the simulated
# board, a silent uninstall, and nothing left behind; then the PATH component, chosen on
# the command line, over a PATH of the usual length and over one too long to change.
# Sourced by scripts/test-windows after window-checks.sh.

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\boardhost'
environment_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
# The installer the build made, and where it installs, as Wine's C: drive holds it.
installer_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
installer=$boardhost_root/build-windows/boardhost-$installer_version-setup.exe
install_dir="$WINEPREFIX/drive_c/Program Files/Board host"

# The machine's Path as the registry holds it (unexpanded).
machine_path() {
    wine reg query "$environment_key" /v Path 2>/dev/null | tr -d '\r' \
        | sed -n 's/^ *Path *REG_[A-Z_]*SZ *//p' || true
}
set_machine_path() {
    wine reg add "$environment_key" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null
}

installer_checks() {
    local start_menu status detail window pid path_before
    start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Board host"
    echo "== installer $(basename "$installer")"

    status=0
    detail=""
    path_before=$(machine_path)
    wine "$installer" /S >"$run/setup.log" 2>&1 || { status=$?; detail="exit $status"; }
    local file program name
    for file in "${boardhost_window_programs[@]/%/.exe}" boardctl.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll \
                Qt6Widgets.dll Qt6PrintSupport.dll libQCustomPlotQt6.dll libstdc++-6.dll \
                platforms/qwindows.dll styles/qwindowsvistastyle.dll README.txt LICENSE.txt; do
        [ -f "$install_dir/$file" ] || { status=1; detail+=" no $file;"; }
    done
    # The texts for Notepad: CR LF line ends throughout.
    for file in README.txt LICENSE.txt; do
        [ -s "$install_dir/$file" ] && [ "$(grep -c $'\r$' "$install_dir/$file")" = "$(wc -l <"$install_dir/$file")" ] \
            || { status=1; detail+=" $file not in CR LF lines;"; }
    done
    # The compilers' run-time DLLs come without their symbols (libstdc++ has some 20 MB).
    for file in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        ! x86_64-w64-mingw32-objdump -h "$install_dir/$file" | grep -q ' \.debug_' \
            || { status=1; detail+=" $file has debugging symbols;"; }
    done
    [ "$(machine_path)" = "$path_before" ] || { status=1; detail+=" /S changed the PATH to $(machine_path);"; }
    # An entry per window program, named as its desktop entry names it.
    for program in "${boardhost_window_programs[@]}"; do
        name=$(sed -n 's/^Name=//p' "$boardhost_root/$program/$program.desktop")
        [ -f "$start_menu/$name.lnk" ] || { status=1; detail+=" no Start-menu entry $name.lnk;"; }
    done
    wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q "Board host $installer_version" \
        && wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -qF 'Uninstall.exe' \
        || { status=1; detail+=" no entry in the installed programs;"; }
    verdict "$status" "installer: /S installs the programs, Qt, the chart library, README.txt and LICENSE.txt, the Start-menu entries and the installed-programs entry, the PATH as it was ($(du -k "$install_dir/libstdc++-6.dll" | cut -f1) KB libstdc++-6.dll)" \
            "installer: $detail $(cat "$run/setup.log")"

    # The installed Tarnel draws the Linux program's first capture, pixel for pixel.
    status=0
    detail=""
    start_board tarnel "$run/com1" installed-board
    start_wine_program "$install_dir/tarnel.exe"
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
    wine "$install_dir/Uninstall.exe" /S >"$run/uninstall.log" 2>&1 || { status=1; detail="exit status $?"; }
    wait_for '[ ! -e "$install_dir" ] && [ ! -e "$start_menu" ]' 60 || status=1
    [ ! -e "$install_dir" ] || { status=1; detail+=" left: $(cd "$install_dir" && find . -mindepth 1 | head -n 5 | paste -sd' ' -);"; }
    [ ! -e "$start_menu" ] || { status=1; detail+=" left the Start-menu folder;"; }
    ! wine reg query "$uninstall_key" >/dev/null 2>&1 || { status=1; detail+=" left the installed-programs entry;"; }
    verdict "$status" "installer: Uninstall.exe /S leaves no file, Start-menu entry or registry entry" \
            "installer: the uninstall $detail"
}

# The component "Add to PATH", chosen with /PATH=1: the install folder on the machine's Path
# once and a console finding boardctl by name, then the uninstall taking it off again; and
# over a Path too long for the installer to change whole, that Path left exactly as it was.
installer_path_checks() {
    local folder path_before status detail output long
    folder='C:\Program Files\Board host'
    echo "== installer: Add to PATH"

    status=0
    detail=""
    path_before=$(machine_path)
    wine "$installer" /S /PATH=1 >"$run/setup-path.log" 2>&1 || { status=1; detail+=" exit $?;"; }
    [ "$(machine_path)" = "$path_before;$folder" ] || { status=1; detail+=" the PATH is $(machine_path);"; }
    # A process started now takes the machine's new Path.
    output=$(wine cmd /c "boardctl --version" 2>&1 | tr -d '\r') || { status=1; detail+=" boardctl not found: $output;"; }
    [[ $output == *"$installer_version"* ]] || { status=1; detail+=" boardctl --version said: $output;"; }
    wine "$install_dir/Uninstall.exe" /S >"$run/uninstall-path.log" 2>&1 || { status=1; detail+=" uninstall exit $?;"; }
    wait_for '[ ! -e "$install_dir" ]' 60 || { status=1; detail+=" the uninstall left files;"; }
    [ "$(machine_path)" = "$path_before" ] || { status=1; detail+=" after the uninstall the PATH is $(machine_path);"; }
    verdict "$status" "installer: /S /PATH=1 adds $folder to the PATH (a console runs boardctl: $output), the uninstall takes it off" \
            "installer: /PATH=1:$detail"

    # 1100 characters: more than an NSIS string holds.
    status=0
    detail=""
    long="$path_before;C:\\$(printf 'x%.0s' $(seq 1 $((1100 - ${#path_before} - 4))))"
    set_machine_path "$long"
    [ "$(machine_path)" = "$long" ] || { status=1; detail+=" could not set the long PATH;"; }
    wine "$installer" /S /PATH=1 >"$run/setup-long-path.log" 2>&1 || { status=1; detail+=" exit $?;"; }
    [ -f "$install_dir/boardctl.exe" ] || { status=1; detail+=" not installed;"; }
    [ "$(machine_path)" = "$long" ] || { status=1; detail+=" the long PATH became $(machine_path | head -c 80)…;"; }
    ! wine reg query "$uninstall_key" /v AddedToPath >/dev/null 2>&1 || { status=1; detail+=" noted a PATH change;"; }
    wine "$install_dir/Uninstall.exe" /S >"$run/uninstall-long-path.log" 2>&1 || { status=1; detail+=" uninstall exit $?;"; }
    wait_for '[ ! -e "$install_dir" ]' 60 || { status=1; detail+=" the uninstall left files;"; }
    [ "$(machine_path)" = "$long" ] || { status=1; detail+=" the uninstall changed the long PATH;"; }
    set_machine_path "$path_before"
    verdict "$status" "installer: /S /PATH=1 over a PATH of ${#long} characters installs and leaves that PATH as it was" \
            "installer: a long PATH:$detail"
}
