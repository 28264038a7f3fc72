#!/usr/bin/env bash
# The real program's command line, run where there is no display at all (as over ssh without
# X forwarding): the informational options answer without one, a wrong argument is refused,
# and a start with nothing to show the window on fails at once with one line of ours that
# says what is missing, followed by what Qt said.
#   command_line.sh CASE TUNEWELL VERSION
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 3 ] || { echo "usage: $0 CASE TUNEWELL VERSION" >&2; exit 2; }
case_name=$1 tunewell=$2 version=$3

e2e_init
e2e_base_env  # no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
ulimit -c 0   # an abort must not leave a core file in the build tree

# case: variables | arguments | exit status | the whole of stdout (a regex) | stderr's first
# line (a regex) | the rest of stderr, read as one line (a regex); and after our line that
# names the cause, Qt's summary of the plug-ins it has would suggest a missing one (summary=no)
usage='^Usage: tunewell .*-display.*-platform.*'
hint="^Try 'tunewell --help' for more information\.$"
failed='^tunewell: cannot open the window: '
unloaded='Could not load the Qt platform plugin'
vars=() out='^$' rest="$hint" summary=any
case "$case_name" in
    version)    args=(--version);           want=0 out="^Tunewell ${version//./\\.}$" err='^$' rest='^$' ;;
    help)       args=(--help);              want=0 out="$usage"                    err='^$' rest='^$' ;;
    help-first) args=(--help --bogus);      want=2 err="^tunewell: unknown option '--bogus'$" ;;
    unknown)    args=(--frobnicate);        want=2 err="^tunewell: unknown option '--frobnicate'$" ;;
    file)       args=(setup.txt);           want=2 err="^tunewell: unexpected argument 'setup.txt'.*$" ;;
    slash-help) args=('/?');                want=2 err="^tunewell: unexpected argument '/\\?'.*$" ;;  # Windows' way alone
    no-value)   args=(-platform);           want=2 err="^tunewell: option '-platform' needs a value$" ;;
    # Qt reads '=' only after -style and -stylesheet: the error names the form it reads.
    equals)     args=(-platform=offscreen); want=2 err="^tunewell: unknown option '-platform=offscreen': write it as '-platform offscreen'$" ;;
    no-display) args=();                    want=1 err="${failed}no X display was named \\(DISPLAY is unset or empty\\)$"
                rest="could not connect to display.*$unloaded \"xcb\"" summary=no ;;
    gone-display) args=(-display :99999);   want=1 err="${failed}no X display answered at ':99999'$"
                rest="could not connect to display :99999" summary=no ;;
    no-wayland) vars=(WAYLAND_DISPLAY=tunewell-nowhere QT_QPA_PLATFORM=wayland) args=(); want=1
                err="${failed}no Wayland compositor answered at 'tunewell-nowhere'$" rest="wl_display.*$unloaded \"wayland\""
                summary=no ;;
    # eglfs and linuxfb need no display server: what is missing is a device.
    eglfs)      vars=(QT_QPA_PLATFORM=eglfs) args=(); want=1 err="${failed}Qt's platform plug-in 'eglfs' .*$" rest='.' ;;
    linuxfb)    vars=(QT_QPA_PLATFORM=linuxfb) args=(); want=1 err="${failed}Qt's platform plug-in 'linuxfb' found no screen$"
                rest='[Ff]ramebuffer' ;;
    missing-plugin) args=(-platform nosuch); want=1 err="${failed}Qt found no platform plug-in 'nosuch' in its plug-in folder$"
                rest="Could not find the Qt platform plugin \"nosuch\".*Available platform plugins are: .*offscreen" ;;
    # A display, but Qt's plug-in folder (qt.conf beside the program) holds no platform.
    empty-plugins) args=(); want=1 err="${failed}Qt found no platform plug-in 'xcb' in its plug-in folder$"
                rest="Could not find the Qt platform plugin \"xcb\"" ;;
    # Qt's debugging switches change what is printed, never the outcome or our line.
    fatal-warnings) vars=(QT_FATAL_WARNINGS=1) args=(); want=1 err="${failed}no X display was named .*$"
                rest='could not connect to display' ;;
    # Qt reads the count with QByteArray::toInt: white space around it is allowed, and a
    # number out of int's range makes the first warning fatal. An empty XDG_RUNTIME_DIR makes
    # one warning at the start, and nothing else warns there.
    fatal-count) vars=(XDG_RUNTIME_DIR= $'QT_FATAL_WARNINGS=\t2\n') args=(-platform offscreen); want=124
                err='^QStandardPaths: XDG_RUNTIME_DIR not set' rest='^$' ;;
    fatal-overflow) vars=(XDG_RUNTIME_DIR= QT_FATAL_WARNINGS=99999999999) args=(-platform offscreen); want=1
                err="${failed}Qt ended the start on the message below, as QT_FATAL_WARNINGS asks$"
                rest='^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to [^ ]*$' ;;
    # -testability makes one critical at the start (Qt finds no testability library): Qt 6.4
    # counts criticals for QT_FATAL_CRITICALS alone, never for QT_FATAL_WARNINGS.
    fatal-criticals) vars=(QT_FATAL_CRITICALS=1) args=(-platform offscreen -testability); want=1
                err="${failed}Qt ended the start on the message below, as QT_FATAL_CRITICALS asks$"
                rest='^Library qttestability load failed' ;;
    critical-not-warning) vars=(QT_FATAL_WARNINGS=1) args=(-platform offscreen -testability); want=124
                err='^Library qttestability load failed' rest='^$' ;;
    debug-plugins) vars=(QT_DEBUG_PLUGINS=1) args=(); want=1 err="${failed}no X display was named .*$"
                rest='factoryloader.*could not connect to display' summary=no ;;
    # Qt's own options are Qt's: the window opens offscreen and runs until it is ended.
    qt-options) args=(-platform offscreen -style=windows -reverse -visual 0x21 -qwindowtitle T); want=124 err='^$' rest='^$' ;;
    # Here TUNEWELL is tests/app/qt_options_test.cpp's binary, which starts Qt with each entry
    # of the command line's option table, the X11-only ones on xcb.
    qt-option-table) args=(--gtest_brief=1); want=0 out='PASSED' err='.*' rest='.*' ;;
    *) e2e_fail "unknown case '$case_name'" ;;
esac

if [ "$case_name" = empty-plugins ] || [ "$case_name" = qt-option-table ]; then
    e2e_start_xvfb
    vars=(DISPLAY="$e2e_display")
fi
if [ "$case_name" = empty-plugins ]; then
    mkdir -p "$e2e_work/bin" "$e2e_work/plugins"
    cp "$tunewell" "$e2e_work/bin/"
    printf '[Paths]\nPlugins = %s\n' "$e2e_work/plugins" >"$e2e_work/bin/qt.conf"
    tunewell=$e2e_work/bin/$(basename "$tunewell")
fi

seconds=10
[ "$want" -ne 124 ] || seconds=2
[ "$case_name" != qt-option-table ] || seconds=150  # a start of Qt for each spelling
status=0
env -i "${e2e_env[@]}" "${vars[@]}" timeout -k 5 "$seconds" "$tunewell" "${args[@]}" \
    >"$e2e_work/stdout.log" 2>"$e2e_work/stderr.log" || status=$?
[ "$want" -eq 124 ] || { [ "$status" -ne 124 ] && [ "$status" -ne 137 ]; } || e2e_fail "still running after $seconds s"
[ "$status" -eq "$want" ] || e2e_fail "exit status $status, wanted $want"
# A stream read as one line, so that a regex can speak of all of it.
whole() { tr '\n' ' ' | sed 's/ $//'; }
[[ "$(whole <"$e2e_work/stdout.log")" =~ $out ]] || e2e_fail "stdout is not /$out/"
[[ "$(head -n 1 "$e2e_work/stderr.log")" =~ $err ]] || e2e_fail "stderr's first line is not /$err/"
[[ "$(tail -n +2 "$e2e_work/stderr.log" | whole)" =~ $rest ]] || e2e_fail "after its first line, stderr is not /$rest/"
# Our first line has named the cause: Qt's advice to reinstall would mislead.
! grep -q 'Reinstalling' "$e2e_work/stderr.log" || e2e_fail "stderr still advises reinstalling"
[ "$summary" = any ] || ! grep -qE 'no Qt platform plugin could be initialized|Available platform plugins' "$e2e_work/stderr.log" ||
    e2e_fail "after a line that names the cause, stderr still lists Qt's plug-ins as if one were missing"
e2e_log "status $status as wanted"
