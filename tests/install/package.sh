#!/usr/bin/env bash
# The Debian package: builds it, checks its files, menu entries and description, unpacks it
# into a scratch root that is never written to, and starts the installed programs there on a
# demo catalogue in a scratch home.
# Usage: package.sh BUILD_DIR MAKE_CATALOGUE
set -euo pipefail
build=$(realpath "$1")
make_catalogue=$2
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    chmod -R u+w "$scratch"
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== cpack"
(cd "$build" && cpack -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack -G DEB"; }
debs=("$scratch"/package/skyfolio_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single skyfolio_*.deb: ${debs[*]}"
deb=${debs[0]}
dpkg-deb --info "$deb"

echo "== dependencies derived from the linked libraries"
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 libqt6printsupport6 libc6 qt6-qpa-plugins; do
    [[ $depends == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done

echo "== file list"
expected=(
    ./usr/bin/skyfolio ./usr/bin/skyfolio-recovery ./usr/bin/skyfolio-help ./usr/bin/skyfolio-jetread
    ./usr/share/applications/org.skyfolio.Recovery.desktop
    ./usr/share/applications/org.skyfolio.Skyfolio.desktop
    ./usr/share/metainfo/org.skyfolio.Skyfolio.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/org.skyfolio.Skyfolio.svg
)
for size in 16 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/org.skyfolio.Skyfolio.png")
done
resources=(no.jpg Skyfolio.hlp 1.avi skyfolio.png actr.rpt actri.rpt actrl.rpt actrli.rpt
    actrcl.rpt actrcli.rpt detail.rpt summary.rpt)
for name in "${resources[@]}"; do
    expected+=("./usr/share/skyfolio/$name")
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) ||
    fail "the package's files differ from the expected list (< expected, > packaged)"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

echo "== the resources are those of the portable program folder"
for name in "${resources[@]}"; do
    cmp "$root/usr/share/skyfolio/$name" "$build/program/$name" || fail "$name differs"
done

echo "== relocatable: no build or source path inside"
for dir in "$build" "$source_dir"; do
    if grep -rlF -- "$dir" "$root"; then fail "$dir is baked into the files above"; fi
done
for program in skyfolio skyfolio-recovery skyfolio-help skyfolio-jetread; do
    file "$root/usr/bin/$program" | grep -q 'ELF.*, stripped' || fail "$program: not a stripped ELF"
done

echo "== menu entries and description"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root/usr/share/metainfo/org.skyfolio.Skyfolio.metainfo.xml"

echo "== the installed programs, from a root nobody writes to"
chmod -R a-w "$root"
listing() { find "$root" -printf '%p %s %T@\n' | sort; }
before=$(listing)
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache
data=$XDG_DATA_HOME/Skyfolio
mkdir -p "$HOME" "$data"
"$make_catalogue" --entries 200 --seed 1 --pictures "$scratch/pictures" "$data/Skyfolio.mdb" \
    >/dev/null

# Runs a program until its window has shown (its place is kept in windows.ini), ends it as
# the session would, and wants a clean end within half a minute.
run_until_shown() {
    local key=$1 program=$2
    "$program" >"$scratch/run.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || { cat "$scratch/run.log"; fail "$program ended by itself"; }
        grep -qs "^$key=" "$data/windows.ini" && break
        sleep 0.1
    done
    grep -qs "^$key=" "$data/windows.ini" || fail "$program: no window after a minute"
    [ -e "$data/Skyfolio.ldb" ] || [ "$key" != catalogue-Form1 ] || fail "no lock file in $data"
    kill -TERM "$pid"
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "$program: still running after SIGTERM"; }
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || { cat "$scratch/run.log"; fail "$program ended with status $status"; }
}

# The help viewer shows the help that comes with the programs.
"$root/usr/bin/skyfolio-help" --quit-after-load "$root/usr/share/skyfolio/Skyfolio.hlp" ||
    fail "the installed help viewer cannot show the installed help"

# The import's reader program, installed beside the programs, reads an old catalogue.
"$root/usr/bin/skyfolio-jetread" "$source_dir/tests/data/jet/spotlog-empty.mdb" |
    grep -qF '"tables":["spotlog"]' || fail "the installed Jet reader cannot read a Jet file"

# Skyfolio opens the catalogue in the data folder and keeps its lock file beside it.
run_until_shown catalogue-Form1 "$root/usr/bin/skyfolio"
[ ! -e "$data/Skyfolio.ldb" ] || fail "the lock file stayed"
# Recovery finds the same catalogue, free now, and shows its window.
run_until_shown recovery-Form1 "$root/usr/bin/skyfolio-recovery"

[ "$(listing)" = "$before" ] || fail "something was written into the installed tree"
echo "package: all checks passed"
