# Shared by the project's scripts and the end-to-end tests: installs the package sets that are
# missing, builds a preset, runs a test preset and waits for a condition, each stopping with
# what failed and what to do about it.

project_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
script_name="scripts/$(basename "$0")"

die() {
    echo "$script_name: $*" >&2
    exit 1
}

# need_tool COMMAND PACKAGE: stops unless COMMAND is installed, naming the package that has it.
need_tool() {
    command -v "$1" >/dev/null 2>&1 || die "$1 is missing: install the package $2 (./scripts/test installs it)"
}

# Whether process PID is alive; a zombie is not, even before its parent has collected it.
process_alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ "$state" != Z ]
}

# wait_until [--while PID] SECONDS COMMAND [ARGUMENT...]: runs COMMAND every 50 ms until it
# succeeds, for at most SECONDS (a whole number). Returns 0 once it has, 1 if it never did,
# and 2 as soon as PID has ended, if one is given: a process that died while starting should
# not cost the whole wait. COMMAND runs in this shell.
wait_until() {
    local pid="" seconds deadline
    if [ "$1" = --while ]; then
        pid=$2
        shift 2
    fi
    seconds=$1
    shift
    # EPOCHREALTIME's separator follows the locale: keep the digits only.
    deadline=$((${EPOCHREALTIME//[!0-9]/} + seconds * 1000000))
    until "$@"; do
        [ -z "$pid" ] || process_alive "$pid" || return 2
        ((${EPOCHREALTIME//[!0-9]/} < deadline)) || return 1
        sleep 0.05
    done
}

# A last resort for a failing command that has no message of its own.
report_unexpected_failure() {
    echo "$script_name: stopped: '$BASH_COMMAND' failed (line $1 of $0)" >&2
}

# Prints the packages of the sets named (scripts/packages/SET.txt), one a line.
package_set() {
    local set list
    for set in "$@"; do
        list="$project_root/scripts/packages/$set.txt"
        [ -r "$list" ] || die "no package list $list"
        sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list"
    done
}

# need_root REASON PACKAGE...
need_root() {
    local reason="$1"
    shift
    local command="apt-get update && apt-get install --no-install-recommends $*"
    echo "$script_name: these packages are missing: $*" >&2
    echo "$script_name: installing them needs root, and $reason" >&2
    echo "$script_name: run this as root (for example after 'su -'), then run ./$script_name again:" >&2
    echo >&2
    echo "    $command" >&2
    echo >&2
    exit 1
}

# Installs the packages of the sets named (all of them when none is) that are missing; says
# nothing when none are.
ensure_packages() {
    local sets=("$@") wanted missing=() package status
    [ "${#sets[@]}" -gt 0 ] || sets=(build run test)
    wanted="$(package_set "${sets[@]}")" || exit 1
    for package in $wanted; do
        status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
        [ "$status" = installed ] || missing+=("$package")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0

    command -v apt-get >/dev/null || die "apt-get is missing: this script installs with Debian's apt; install these packages with your system's tools: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            need_root "sudo is not installed." "${missing[@]}"
        elif ! sudo -n true 2>/dev/null && ! { [ -t 0 ] && sudo -v; }; then
            need_root "sudo does not let you (or there is no terminal to ask for a password)." "${missing[@]}"
        fi
        as_root=(sudo)
    fi

    echo "$script_name: installing ${#missing[@]} packages (${sets[*]}): ${missing[*]}"
    local install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
    "${as_root[@]}" apt-get update -q ||
        die "apt-get update failed (its messages are above): check the network and /etc/apt/sources.list, then run $script_name again"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" ||
        die "installing packages failed (apt's messages are above); to install them by hand, as root: ${install[*]}"
}

# Configures and builds a preset; the configure step speaks only when it fails.
build_preset() {
    local preset="$1" log
    command -v cmake >/dev/null || die "cmake is missing: install the package cmake"
    log="$(mktemp "${TMPDIR:-/tmp}/tunewell-configure.XXXXXX")"
    if ! (cd "$project_root" && cmake --preset "$preset") >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        die "configuring the $preset preset failed; CMake's messages are above"
    fi
    rm -f "$log"
    (cd "$project_root" && cmake --build --preset "$preset") ||
        die "building the $preset preset failed; the compiler's messages are above"
}

# run_tests PRESET [CTEST ARGUMENTS...]: runs a test preset on every core. With CI=true a test
# that skipped (a tool it needs is missing: SKIP_RETURN_CODE) fails the run: CI installs every
# package of scripts/packages/, so a skip there means one went missing from the lists.
run_tests() {
    local preset=$1 log status=0 skipped
    shift
    log="$(mktemp "${TMPDIR:-/tmp}/tunewell-ctest.XXXXXX")"
    (cd "$project_root" && ctest --preset "$preset" -j "$(nproc)" "$@") 2>&1 | tee "$log" || status=$?
    skipped=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$log" | tr '\n' ' ')
    rm -f "$log"
    [ "$status" -eq 0 ] || die "tests failed in the $preset build (see above); rerun one with ctest --preset $preset -R NAME"
    if [ -n "$skipped" ] && [ "${CI:-}" = true ]; then
        die "tests skipped in the $preset build with CI=true: $skipped(a package of scripts/packages/ is missing or cannot run here)"
    fi
    return 0
}

# fetch_qt_source DIR APT_DIR VERSION: fetches Debian's qt6-base source of VERSION, the very
# Qt whose host tools a cross-build runs, and unpacks it into DIR/qtbase. It goes through a
# private apt state in APT_DIR that adds deb-src lines for the machine's own Debian archives;
# the system's apt configuration is left as it is.
fetch_qt_source() {
    local dir="$1" apt_dir="$2" version="$3" file
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
    : >"$apt_dir/sources.list"
    rm -f "$apt_dir/sources.list.d/"*
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -r "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt_dir/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -r "$file" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
    local apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State=$apt_dir/state"
        -o "Dir::Cache=$apt_dir/cache" -o "Dir::State::status=/var/lib/dpkg/status"
        -o "APT::Sandbox::User=root")
    echo "$script_name: fetching Debian's qt6-base $version source (apt state in $apt_dir)"
    # A repository without sources only warns here; the fetch below says whether it worked.
    "${apt[@]}" update >"$apt_dir/update.log" 2>&1 || cat "$apt_dir/update.log" >&2
    (cd "$dir" && "${apt[@]}" source --download-only "qt6-base=$version") ||
        die "could not fetch the qt6-base $version source (apt's messages are above); Qt is built from it here. Check that the machine's Debian archives carry it, then run $script_name again"
    # apt checked the files against the archive's signed index: no keyring needed here.
    (cd "$dir" && dpkg-source --no-check -x qt6-base_*.dsc qtbase >/dev/null) ||
        die "could not unpack the qt6-base source in $dir"
}
