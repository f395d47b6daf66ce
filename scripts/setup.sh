# Sourced by scripts/test, scripts/run, scripts/package and the other scripts: names the
# window programs, installs the Debian packages that are missing (with sudo when not root),
# then configures and builds.
# boardhost_build builds the sanitizer build in build/ (BOARDHOST_SANITIZE=ON|OFF, default
# ON, as the tests use); boardhost_build_release builds the optimised build without
# sanitizers in build-release/. The two never share a folder.

boardhost_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The window programs, in the order of window-programs.txt, and the simulated board
# (boardsim's model) each one is tried against: boardhost_board_of[PROGRAM].
boardhost_window_programs=()
declare -gA boardhost_board_of=()
boardhost_read_window_programs() {
    local program board
    while read -r program board _; do
        [[ -z $program || $program == \#* ]] && continue
        boardhost_window_programs+=("$program")
        boardhost_board_of[$program]=$board
    done <"$boardhost_root/window-programs.txt"
}
boardhost_read_window_programs

# libgensio.pc links -lwrap and -lnsl, whose development files libgensio-dev does not
# pull in; ser2net is started by the network port tests only. fonts-liberation2: the faces
# the windows' captions are laid out for; libudev-dev: the list of serial ports; scdoc: the
# man pages, which man-db's man reads back in their test; file: lets CPack find the
# programs whose libraries make the package's dependencies; lintian checks the package;
# qt6-translations-l10n: Qt's own dialogs in the windows' language; libfftw3-dev: the spectra;
# libqcustomplot-dev: Pendra's History chart; qt6-charts-dev and libqt6opengl6-dev (which Qt
# Charts' CMake files ask for): only the benchmark that compares that chart with Qt Charts;
# libcli11-dev: boardctl's command line; libfontconfig-dev: the windows read the font
# configuration ahead of Qt; librsvg2-bin: rsvg-convert draws the windows' icons from their
# SVGs at build time; python3: the test that runs the README's record-making script.
# pybind11-dev, python3-dev: the Python module, built for Debian's python3; python3-numpy:
# its arrays; python3-pytest: its tests; python3-serial: the script its benchmark compares.
# libmosquitto-dev, libtomlplusplus-dev and nlohmann-json3-dev: the network bridge's broker
# connection, configuration and payloads, and mosquitto with its clients the broker its
# tests start.
boardhost_packages=(build-essential cmake pkg-config qt6-base-dev librsvg2-bin libgl-dev libgtest-dev
                    libbenchmark-dev libfftw3-dev xvfb xauth x11-apps imagemagick fonts-dejavu-core
                    fonts-liberation2 libudev-dev scdoc man-db file lintian xdotool qt6-translations-l10n
                    libqcustomplot-dev qt6-charts-dev libqt6opengl6-dev
                    libgensio-dev libwrap0-dev libnsl-dev ser2net libcli11-dev libfontconfig-dev python3
                    pybind11-dev python3-dev python3-numpy python3-pytest python3-serial
                    libmosquitto-dev libtomlplusplus-dev nlohmann-json3-dev mosquitto mosquitto-clients)

# What scripts/test-windows needs beyond them: the mingw-w64 compilers with std::thread,
# Wine with its own faces for dialogs and frames, GoogleTest's sources for the cross build,
# NSIS for the installer and xclip to read what the windows copy.
boardhost_windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine googletest
                            nsis xclip)

# boardhost_install_missing [PACKAGE...]: the given packages, by default boardhost_packages.
boardhost_install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${boardhost_packages[@]}")
    local missing=()
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

boardhost_build() {
    local sanitize=${BOARDHOST_SANITIZE:-ON}
    cmake -S "$boardhost_root" -B "$boardhost_root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DBOARDHOST_SANITIZE="$sanitize" >/dev/null
    cmake --build "$boardhost_root/build" --parallel "$(nproc)"
}

boardhost_release_dir=$boardhost_root/build-release

# boardhost_build_release [TARGET...]: builds the given targets (all when none) of the
# optimised build. Installing from it builds nothing more than the `installables` target.
boardhost_build_release() {
    cmake -S "$boardhost_root" -B "$boardhost_release_dir" -DCMAKE_BUILD_TYPE=Release \
          -DBOARDHOST_SANITIZE=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build "$boardhost_release_dir" --parallel "$(nproc)" "${targets[@]}"
}
