# Fetching a Debian source package for the Windows builds of the libraries the programs
# use, from the deb-src lines of the machine's own archives, in apt state of our own (so
# that the system needs no deb-src lines and its package lists stay as they are).
# Sourced by the scripts/build-*-windows scripts.

# debian_source_download WORK SOURCE VERSION: the files of source package SOURCE at
# VERSION in WORK/source (WORK/apt holds the apt state).
debian_source_download() {
    local work=$1 source=$2 version=$3 list sources
    mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/source"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^deb /deb-src /p' "$list"
    done >"$work/apt/sources.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] && { sed 's/^Types: deb$/Types: deb-src/' "$sources"; echo; }
    done >"$work/apt/parts/sources.sources"
    local apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
                       -o "Dir::State::Lists=$work/apt/lists" -o Debug::NoLocking=1)
    apt-get "${apt_private[@]}" update -q
    (cd "$work/source" && apt-get "${apt_private[@]}" source --download-only "$source=$version")
}
