#!/usr/bin/env bash
# Runs Windows programs under Wine for the tests, each prefix with an X server of its own.
#   wine.sh --isolated PROGRAM [ARGS...]  runs it alone: in a copy of the template prefix and
#                                         an X server made for it, both gone when it ends
#                                         (ctest's emulator: tests run side by side, and
#                                         windows, focus and pointer must not meet)
#   wine.sh STATE_DIR PROGRAM [ARGS...]   runs it in the prefix kept in STATE_DIR, which the
#                                         first call makes; several calls share one wineserver
#   wine.sh STATE_DIR --display           prints the X display (":N") of STATE_DIR's prefix
#   wine.sh STATE_DIR --stop              ends STATE_DIR's programs, X server and prefix
# The exit status is the program's. A new prefix is copied from a template made once, in the
# user's cache folder, for this Wine and these settings: making one takes Wine about 10 s.
# Wine hands the program no Unix QT_* variable, but WINEQT_X as QT_X: they are renamed here.
set -Eeuo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/xvfb.sh"
trap 'report_unexpected_failure $LINENO' ERR
# How long a STATE_DIR's wineserver waits for the next program before it ends, and the rest with it.
linger=30

# TUNEWELL_WINEDEBUG: Wine's own traces, for a test that reads them (+file: the files opened).
export WINEARCH=win64 WINEDEBUG=${TUNEWELL_WINEDEBUG:--all}
# No prompts for Wine's .NET and browser engines, which nothing here uses.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Windows draws text with ClearType by default; Wine's default is no smoothing at all. Wine 8
# calls itself Windows 7, which Tunewell does not support: it stands in for Windows 10 here.
settings=(
    'HKCU\Software\Wine|Version|REG_SZ|win10'
    'HKCU\Control Panel\Desktop|FontSmoothing|REG_SZ|2'
    'HKCU\Control Panel\Desktop|FontSmoothingType|REG_DWORD|2'
    'HKCU\Control Panel\Desktop|FontSmoothingOrientation|REG_DWORD|1'
)
key="$(printf '%s\n' "$(wine --version)" "${settings[@]}" | sha256sum | cut -c1-12)"
template="${XDG_CACHE_HOME:-$HOME/.cache}/tunewell/wine-prefix-$key"

die() { echo "wine.sh: $*" >&2; exit 1; }

# Debian's wineserver makes the folder of its socket in TMPDIR (else /tmp) and writes its name
# into the prefix (the file "wineserver"), and leaves it there: each prefix gets a TMPDIR
# inside its own folder, which goes with it, and no copy takes the template's name.
private_tmp() {
    export TMPDIR="$1"
    mkdir -p "$TMPDIR"
}

# Makes the template once; whoever comes meanwhile waits for it.
ensure_template() {
    mkdir -p "$(dirname "$template")"
    exec 7>"$template.lock"
    flock -w 120 7 || die "$template.lock stayed locked for 120 s"
    if [ ! -f "$template/ready" ]; then
        local work="$template.partial" setting name type data
        rm -rf "$work" "$template"
        mkdir -p "$work"
        xvfb_start "$work" 1024x768x24 || die "no X server to make the Wine prefix on"
        (
            export WINEPREFIX="$work/prefix" DISPLAY="$xvfb_display"
            private_tmp "$work/tmp"
            wineboot -i </dev/null >"$work/wineboot.log" 2>&1
            for setting in "${settings[@]}"; do
                IFS='|' read -r key name type data <<<"$setting"
                wine reg add "$key" /v "$name" /t "$type" /d "$data" /f </dev/null >>"$work/wineboot.log" 2>&1
            done
            # Its registry is on disk once the wineserver has ended.
            timeout 60 wineserver -w
        ) || { xvfb_stop; cat "$work/wineboot.log" >&2; die "could not make a Wine prefix"; }
        xvfb_stop
        rm -rf "$work/tmp" "$work/prefix/wineserver"
        touch "$work/ready"
        mv "$work" "$template"
    fi
    exec 7>&-
}

# Wine's DLLs in system32, nine tenths of a prefix, are only ever read: the copy links them,
# and has its own copy of every other file, which Wine may write. Across file systems (a /tmp
# in memory, say) nothing can be linked, and the copy is whole.
copy_prefix() {
    if ! cp -al "$template/prefix" "$1" 2>/dev/null; then
        rm -rf "$1"
        cp -a "$template/prefix" "$1"
    else
        (cd "$template/prefix" && find . -path ./drive_c/windows/system32 -prune -o -type f -print) |
            while IFS= read -r file; do cp -p --remove-destination "$template/prefix/$file" "$1/$file"; done
    fi
    rm -f "$1/wineserver"  # in a template made before private_tmp
}

pass_qt_variables() {
    # Qt's messages, and Qt Test's, go to the debugger's channel unless told otherwise.
    export WINEQT_FORCE_STDERR_LOGGING=1
    # Not the platform: the Windows one is the only one built in.
    local name
    for name in $(compgen -e); do
        case "$name" in QT_QPA_PLATFORM) ;; QT_*) export "WINE$name=${!name}" ;; esac
    done
}

# --isolated: one program, its prefix and its X server, all gone when it ends.
if [ "${1-}" = --isolated ]; then
    shift
    ensure_template
    # Beside the template, so that the copy can link to it.
    scratch="$(mktemp -d "$(dirname "$template")/run-XXXXXX")"
    export WINEPREFIX="$scratch/prefix"
    private_tmp "$scratch/tmp"
    cleanup() {
        timeout 20 wineserver -k 2>/dev/null || true
        timeout 20 wineserver -w 2>/dev/null || true
        xvfb_stop
        rm -rf "$scratch"
    }
    trap cleanup EXIT
    trap 'exit 143' TERM
    copy_prefix "$WINEPREFIX"
    xvfb_start "$scratch" 1920x1200x24 || die "no X server for the program"
    export DISPLAY="$xvfb_display"
    pass_qt_variables
    status=0
    wine "$@" || status=$?
    exit "$status"
fi

state="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
export WINEPREFIX="$state/prefix"
private_tmp "$state/tmp"

if [ "${1-}" = --stop ]; then
    supervisor="$(cat "$state/supervisor.pid" 2>/dev/null || true)"
    [ -n "$supervisor" ] || exit 0
    wineserver -k 2>/dev/null || true
    supervisor_gone() { ! kill -0 "$supervisor" 2>/dev/null; }
    wait_until 20 supervisor_gone || die "the prefix in $state was not removed within 20 s"
    exit 0
fi

# The supervisor of a STATE_DIR runs in a session of its own, apart from the test that started
# it, with the X server as its child. Two locks: "setup" is held alone while a caller checks or
# starts the prefix, and by teardown; "use" is shared by the programs running, and teardown
# waits until it can hold it alone.
if [ "${1-}" = --supervise ]; then
    xvfb_start "$state" 1920x1200x24 || exit 1
    trap xvfb_stop EXIT  # also when the prefix cannot be made
    export DISPLAY="$xvfb_display"
    copy_prefix "$WINEPREFIX"
    wineserver -p"$linger" </dev/null
    echo "$DISPLAY" >"$state/display.tmp"
    mv "$state/display.tmp" "$state/display"
    wineserver -w
    exec 8>"$state/setup.lock" 9>"$state/use.lock"
    flock 8
    flock 9
    # A server that a program started after the first one ended goes too.
    wineserver -k 2>/dev/null || true
    wineserver -w
    xvfb_stop
    rm -rf "$state/prefix" "$state/tmp" "$state/display" "$state/supervisor.pid"
    exit 0
fi

ensure_template
exec 8>"$state/setup.lock" 9>"$state/use.lock"
flock -w 120 8 || die "$state stayed locked for 120 s"
supervisor="$(cat "$state/supervisor.pid" 2>/dev/null || true)"
if [ -z "$supervisor" ] || ! kill -0 "$supervisor" 2>/dev/null; then
    rm -rf "$state/prefix" "$state/display"
    setsid bash "${BASH_SOURCE[0]}" "$state" --supervise </dev/null >"$state/supervisor.log" 2>&1 8>&- 9>&- &
    supervisor=$!
    echo "$supervisor" >"$state/supervisor.pid"
fi
# Also when an earlier caller started the supervisor and gave up waiting.
ready=0
wait_until --while "$supervisor" 60 test -f "$state/display" || ready=$?
case "$ready" in
    0) ;;
    2) cat "$state/supervisor.log" >&2; die "the Wine prefix could not be made" ;;
    *) die "the Wine prefix was not ready within 60 s" ;;
esac
export DISPLAY="$(cat "$state/display")"
flock -s 9
exec 8>&-

if [ "${1-}" = --display ]; then
    echo "$DISPLAY"
    exit 0
fi
pass_qt_variables
exec wine "$@"
