#!/usr/bin/env bash
# Runs the real program in one environment of the table below, under its own X server and
# session bus with no window manager: checks the window as a window manager would see it,
# clicks TBS and Calculate with real pointer events, reads the result as a screen reader
# would, then closes the window as a window manager would and wants a clean exit.
#
# Also checks what docks and task bars tie the window to its menu entry and icon by.
#
#   window.sh CASE TUNEWELL XCLIENT PYTHON A11Y_SCRIPT DESKTOP_FILE
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ $# -eq 6 ] || { echo "usage: $0 CASE TUNEWELL XCLIENT PYTHON A11Y_SCRIPT DESKTOP_FILE" >&2; exit 2; }
case_name=$1 tunewell=$2 xclient=$3 python=$4 a11y=$5 desktop=$6
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}
: "${TUNEWELL_EXIT_DEADLINE_VARIABLE:?is set by ctest, from CMake}"
result_box="Recommended Main Jet Size"

e2e_init

# case: the program's own variables | device pixels per window pixel | result after TBS.
# glibc has none of these locales installed (only C.UTF-8); Qt reads their names itself.
bus=yes
case "$case_name" in
    plain)          settings=();                                         scale=1 result=117.5 ;;
    missing-lang)   settings=(LANG=xx_YY.UTF-8);                         scale=1 result=117.5 ;;
    garbage-lc-all) settings=('LC_ALL=@@garbage..');                     scale=1 result=117.5 ;;
    comma-locale)   settings=(LC_ALL=de_DE.UTF-8);                       scale=1 result=117,5 ;;
    comma-numeric)  settings=(LANG=en_US.UTF-8 LC_NUMERIC=de_DE.UTF-8);  scale=1 result=117,5 ;;
    no-liberation)  settings=(FONTCONFIG_FILE="$e2e_work/fonts.conf");   scale=1 result=117.5 ;;
    scale-2)        settings=(QT_SCALE_FACTOR=2);                        scale=2 result=117.5 ;;
    # A bare X session, as over ssh -X: nothing to read the result through, so only the
    # window and the close are checked.
    no-session-bus) settings=();                               bus=no    scale=1 result= ;;
    *) e2e_fail "unknown case '$case_name'" ;;
esac

if [ "$case_name" = no-liberation ]; then
    # Only DejaVu and no system configuration: the dialog font and its substitutes are missing.
    cat >"$e2e_work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$e2e_work/fontconfig</cachedir>
</fontconfig>
EOF
    fonts=$(FONTCONFIG_FILE="$e2e_work/fonts.conf" fc-list : family)
    grep -qi dejavu <<<"$fonts" || e2e_fail "the font fixture finds no DejaVu font: $fonts"
    ! grep -qi liberation <<<"$fonts" || e2e_fail "the font fixture still finds Liberation: $fonts"
fi

e2e_start_xvfb
e2e_base_env
[ "$bus" = no ] || e2e_start_session_bus
e2e_env+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${settings[@]}")

env -i "${e2e_env[@]}" "$tunewell" >"$e2e_work/tunewell.log" 2>&1 &
app=$!
e2e_pids+=("$app")

run=(env -i "${e2e_env[@]}" timeout 60)
a11y() { e2e_while_running "$app" "${run[@]}" "$python" "$a11y" "$@"; }

window=$(e2e_while_running "$app" "${run[@]}" "$xclient" wait-window "$title" 30) || e2e_fail "the window did not map"
read -r id left top width height min_width min_height max_width max_height <<<"$window"
e2e_log "window $id at $left,$top size ${width}x$height, size hints min ${min_width}x$min_height max ${max_width}x$max_height"
want_width=$((680 * scale)) want_height=$((403 * scale))
[ "${width}x$height" = "${want_width}x$want_height" ] ||
    e2e_fail "window is ${width}x$height, wanted ${want_width}x$want_height"
[ "${min_width}x$min_height ${max_width}x$max_height" = "${width}x$height ${width}x$height" ] ||
    e2e_fail "window is resizable: min ${min_width}x$min_height, max ${max_width}x$max_height"

identity=$("${run[@]}" "$xclient" identity "$id") || e2e_fail "could not read the window's class and icon"
want_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$want_class" ] || e2e_fail "$desktop has no StartupWMClass"
read -r _ _ wm_class <<<"$(grep '^class ' <<<"$identity")"
[ "$wm_class" = "$want_class" ] || e2e_fail "the window's WM_CLASS class is '$wm_class' but the desktop entry's" \
    "StartupWMClass is '$want_class': docks cannot tie the window to its menu entry"
icons=$(sed -n 's/^icon//p' <<<"$identity")
# In device pixels: Qt draws each of the icon's sizes at the scale, the largest file capping it.
[ "$scale" = 1 ] && icon_sizes=(16x16 32x32 48x48 64x64 128x128) || icon_sizes=(32x32 64x64 96x96 128x128)
for size in "${icon_sizes[@]}"; do
    [[ "$icons " == *" $size "* ]] || e2e_fail "the window's icon (_NET_WM_ICON) has no $size; it has:${icons:- nothing}"
done

if [ "$bus" = yes ]; then
    a11y text "$title" "$result_box" 120 30 || e2e_fail "the result box does not start at 120"

    # Window pixels to screen pixels: the TBS indicator, then the middle of Calculate.
    click() { "${run[@]}" xdotool mousemove $((left + $1 * scale)) $((top + $2 * scale)) click 1; }
    click 224 184
    a11y checked "$title" TBS 10 || e2e_fail "clicking TBS did not select it"
    click 380 320
    a11y text "$title" "$result_box" "$result" 10 120 || e2e_fail "Calculate did not show $result"
fi

e2e_running "$app" || e2e_fail "the program ended before the close request"
"${run[@]}" "$xclient" close "$id" || e2e_fail "could not send the close request"
e2e_expect_clean_exit "$app" "$e2e_exit_seconds" "$e2e_work/tunewell.log"
