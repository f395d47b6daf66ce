# Sourced by scripts/test and scripts/run: installs the Debian packages that are missing
# (with sudo when not root), then configures and builds into build/.
# BOARDHOST_SANITIZE=ON|OFF chooses the sanitizer build (default ON, as the tests use).

boardhost_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

boardhost_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libgtest-dev
                    libbenchmark-dev xvfb xauth x11-apps imagemagick fonts-dejavu-core
                    xdotool)

boardhost_install_missing() {
    local missing=()
    for pkg in "${boardhost_packages[@]}"; do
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
