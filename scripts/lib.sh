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

# tree_files PATTERN...: prints the project's files that match a git pathspec pattern
# ('*.cpp'), one a line, relative to the project root: those git knows of and new ones not yet
# added, or in a tree without git every such file outside build/.
tree_files() {
    local file
    if git -C "$project_root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$project_root" ls-files --cached --others --exclude-standard -- "$@" |
            while IFS= read -r file; do
                # one deleted but not yet removed from git is left out
                if [ -f "$project_root/$file" ]; then printf '%s\n' "$file"; fi
            done
    else
        local names=(-false) pattern
        [ "$#" -gt 0 ] || names=(-true)
        for pattern in "$@"; do names+=(-o -path "./$pattern"); done
        (cd "$project_root" && find . \( -path ./build -o -path ./.git \) -prune -o -type f \( "${names[@]}" \) -printf '%P\n') | sort
    fi
}

# Whether process PID is alive; a zombie is not, even before its parent has collected it.
process_alive() {
    local line
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
    # The state follows the name, which may hold spaces and parentheses of its own.
    line=${line##*) }
    [ "${line%% *}" != Z ]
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

# A last resort for a failing command that has no message of its own; each script traps ERR
# with it, under set -E so that the trap also fires inside functions.
report_unexpected_failure() {
    local file=${BASH_SOURCE[1]:-$0}
    echo "$script_name: stopped: '$BASH_COMMAND' failed (line $1 of ${file#"$project_root/"})" >&2
}

# with_lock FILE WHAT COMMAND [ARGUMENT...]: runs COMMAND while holding FILE's lock (flock),
# so that two runs sharing a cache folder never build into it at once: one that finds the
# lock held says that it waits for WHAT, and waits for as long as that takes. COMMAND runs in
# this shell, under set -e; the lock goes with the run, however it ends.
with_lock() {
    local file=$1 what=$2 fd
    shift 2
    mkdir -p "$(dirname "$file")"
    exec {fd}>"$file" || die "cannot open the lock file $file"
    if ! flock -n "$fd"; then
        echo "$script_name: waiting for another run, $what (it holds $file)"
        flock "$fd" || die "cannot take the lock $file"
    fi
    "$@"
    exec {fd}>&-
}

# Whether process PID has ended (or is a zombie).
process_ended() { ! process_alive "$1"; }

# while_alive PID COMMAND [ARGUMENT...]: runs COMMAND, which bounds its own time, while process
# PID lives. Returns COMMAND's status, or 255 as soon as PID has ended first (COMMAND is then
# stopped): a program that died while starting should not cost the whole wait.
while_alive() {
    local pid=$1 job status=0
    shift
    "$@" &
    job=$!
    wait_until --while "$pid" 3600 process_ended "$job" || status=$?
    if [ "$status" -ne 0 ]; then
        # A TERM that comes before COMMAND's exec is taken by the forked shell and lost: KILL
        # then, rather than wait for ever on a COMMAND that goes on.
        kill "$job" 2>/dev/null || true
        wait_until 5 process_ended "$job" || kill -KILL "$job" 2>/dev/null || true
        wait "$job" 2>/dev/null || true
        return 255
    fi
    wait "$job"
}

# Prints the packages of the sets named (scripts/packages/SET.txt), one a line. A name with a
# * (web*) stands for every list it matches, and for none when there is none.
package_set() {
    local set list lists
    for set in "$@"; do
        if [[ "$set" == *'*'* ]]; then
            lists=$(compgen -G "$project_root/scripts/packages/$set.txt" || true)
        else
            lists="$project_root/scripts/packages/$set.txt"
            [ -r "$lists" ] || die "no package list $lists"
        fi
        for list in $lists; do
            sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list"
        done
    done
}

# need_root HOW REASON PACKAGE...: stops with the one line that installs them, to be typed in
# this folder, through HOW: sudo (the user's password) or su (root's). Then the script, run
# again, finds them installed.
need_root() {
    local how=$1 reason=$2 line
    shift 2
    local command="apt-get update && apt-get install --no-install-recommends $*"
    if [ "$how" = sudo ]; then
        line="sudo sh -c '$command'"
    else
        line="su -c '$command'"
    fi
    echo "$script_name: these packages are missing: $*" >&2
    echo "$script_name: installing them needs root, and $reason" >&2
    echo "$script_name: run this line, then ./$script_name again:" >&2
    echo >&2
    echo "    $line" >&2
    echo >&2
    exit 1
}

# Installs the packages of the sets named that are missing, at once, so that a script asks for
# root once, at its start; says nothing when none are missing.
ensure_packages() {
    local sets=("$@") wanted missing=() package status provided
    [ "${#sets[@]}" -gt 0 ] || die "ensure_packages: no package set named"
    wanted="$(package_set "${sets[@]}")" || exit 1
    # A name that an installed package provides counts as installed: a nodejs from elsewhere
    # provides npm, and conflicts with Debian's.
    provided=" $(dpkg-query -W -f='${db:Status-Status} ${Provides}\n' 2>/dev/null | sed -n 's/^installed //p' |
        tr ',' '\n' | sed 's/([^)]*)//g' | tr -s ' \n' ' ' || true) "
    for package in $(sort -u <<<"$wanted"); do
        [[ "$provided" != *" $package "* ]] || continue
        status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
        [ "$status" = installed ] || missing+=("$package")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0

    command -v apt-get >/dev/null || die "apt-get is missing: this script installs with Debian's apt; install these packages with your system's tools: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            need_root su "sudo is not installed." "${missing[@]}"
        elif ! sudo -n true 2>/dev/null; then
            if [ ! -t 0 ]; then
                # Debian's sudo lets the group sudo in: with a terminal, sudo can ask.
                if id -nG | tr ' ' '\n' | grep -qx sudo; then
                    need_root sudo "there is no terminal here for sudo to ask for your password." "${missing[@]}"
                fi
                need_root su "sudo does not let you in without a password, and there is no terminal to ask." "${missing[@]}"
            elif ! sudo -v; then
                need_root su "sudo does not let you." "${missing[@]}"
            fi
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
    local preset="$1" said
    command -v cmake >/dev/null || die "cmake is missing: install the package cmake"
    if ! said=$(cd "$project_root" && cmake --preset "$preset" 2>&1); then
        echo "$said" >&2
        die "configuring the $preset preset failed; CMake's messages are above"
    fi
    (cd "$project_root" && cmake --build --preset "$preset") ||
        die "building the $preset preset failed; the compiler's messages are above"
}

# run_tests PRESET [CTEST ARGUMENTS...]: runs a test preset on every core. With CI=true a test
# that skipped (a tool it needs is missing: SKIP_RETURN_CODE) fails the run: CI installs every
# package of scripts/packages/, so a skip there means one went missing from the lists.
# The run's output is kept in build/ctest-PRESET.log. The tests get a temporary folder (TMPDIR)
# of this run's own, and what they leave in it fails the run: each test removes what it makes.
# Without a session's XDG_RUNTIME_DIR, they get one of the run's own too, where Qt would
# otherwise make its stand-in in the temporary folder.
run_tests() {
    local preset=$1 log status=0 skipped left previous
    shift
    log="$project_root/build/ctest-$preset.log"
    mkdir -p "$project_root/build"
    # Global, for the EXIT trap that removes it also on Ctrl-C; the caller's trap is put back.
    run_tests_work=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-ctest-$preset.XXXXXX")
    previous=$(trap -p EXIT)
    trap 'rm -rf "$run_tests_work"' EXIT
    # Open as /tmp is: a test that runs a program as another user (sway, as nobody, when the
    # suite runs as root) gives it a folder in here, which that user must be able to reach.
    chmod 711 "$run_tests_work"
    mkdir -m 1777 "$run_tests_work/tmp"
    mkdir -m 700 "$run_tests_work/runtime"
    (cd "$project_root" && TMPDIR="$run_tests_work/tmp" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$run_tests_work/runtime}" \
        ctest --preset "$preset" -j "$(nproc)" "$@") 2>&1 | tee "$log" || status=$?
    left=$(cd "$run_tests_work/tmp" && ls -A | tr '\n' ' ')
    rm -rf "$run_tests_work"
    eval "${previous:-trap - EXIT}"
    skipped=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$log" | tr '\n' ' ')
    [ "$status" -eq 0 ] || die "tests failed in the $preset build (see above); rerun one with ctest --preset $preset -R NAME"
    [ -z "$left" ] ||
        die "tests of the $preset build left these in the temporary folder: $left(the test that makes each must remove it)"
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
