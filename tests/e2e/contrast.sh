#!/usr/bin/env bash
# Reads the real program's window on a private X server for non-text contrast, in one look of
# the table below: the indicators, the marks of the checked ones and the rims of the lists and
# the result box, before and after a click on the check box.
#
#   contrast.sh LOOK TUNEWELL XCLIENT REFERENCE_RENDER CONTRAST_READING PALETTE_SCHEME
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ $# -eq 6 ] || { echo "usage: $0 LOOK TUNEWELL XCLIENT REFERENCE_RENDER CONTRAST_READING PALETTE_SCHEME" >&2; exit 2; }
look=$1 tunewell=$2 xclient=$3 reference=$4 reading=$5 scheme=$6
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}
themes=/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes

e2e_init

# look: the desktop's variables | whether the window comes out dark.
case "$look" in
    light) settings=() dark=no ;;
    # GTK's own dark Adwaita, handed to Qt by its GTK 3 platform theme.
    adwaita-dark)
        [ -e "$themes/libqgtk3.so" ] || e2e_fail "no GTK 3 platform theme for Qt: install qt6-gtk-platformtheme"
        settings=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark) dark=yes ;;
    # A dark scheme of the Qt configuration tool, whose fields are lighter than the window; and,
    # through the same tool, the palette Qt derives from one dark window colour.
    qt6ct-darker | derived-dark)
        [ -e "$themes/libqt6ct.so" ] || e2e_fail "no qt6ct platform theme: install qt6ct"
        colours=/usr/share/qt6ct/colors/darker.conf
        if [ "$look" = derived-dark ]; then
            colours=$e2e_work/derived.conf
            "$scheme" 303030 "$colours" || e2e_fail "could not write the derived palette's scheme"
        fi
        mkdir -p "$e2e_work/config/qt6ct"
        printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\n' "$colours" >"$e2e_work/config/qt6ct/qt6ct.conf"
        settings=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$e2e_work/config") dark=yes ;;
    *) e2e_fail "unknown look '$look'" ;;
esac

e2e_start_xvfb
e2e_base_env
e2e_env+=(LC_ALL=C.UTF-8)
run=(env -i "${e2e_env[@]}" timeout 30)

# Where the style puts each indicator: the window's own widgets, laid out in-process.
places=$e2e_work/places.txt
env -i "${e2e_env[@]}" QT_QPA_PLATFORM=offscreen "$reference" "$e2e_work/reference.png" "$places" \
    >"$e2e_work/reference.log" 2>&1 || e2e_fail "the reference render failed"

env -i "${e2e_env[@]}" "${settings[@]}" "$tunewell" >"$e2e_work/tunewell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
e2e_wait_drawn "$xclient" "$title" "$app" "${run[@]}"
id=$window_id left=$window_left top=$window_top width=$window_width height=$window_height
grab() { "${run[@]}" import -window root -crop "${width}x$height+$left+$top" +repage "$1" || e2e_fail "could not grab the window"; }

# Reads SHOT with the indicators CHECKED... marked; logs and keeps what it says.
read_shot() {
    local shot=$1 what=$2 out status=0
    shift 2
    out=$("$reading" "$shot" "$places" "$@" 2>&1) || status=$?
    [ "$status" -le 1 ] || e2e_fail "could not read $what: $out"
    e2e_log "$look, $what: ${out//$'\n'/; }"
    [ "$status" -eq 0 ] || e2e_fail "$look, $what: something stands out less than 3:1 (see above)"
    reading_out=$out
}

first=$e2e_work/first.png
grab "$first"
read_shot "$first" "as it opens" Option1_0 Option2_0 Option3_0 Option4_0 Option5_0 Option6_0

# The desktop's palette has to have reached the window, or the look was not tried at all.
read -r _ _ _ luminance <<<"${reading_out%%$'\n'*}"
is_dark=$(awk -v l="$luminance" 'BEGIN { print (l < 0.1) ? "yes" : "no" }')
[ "$is_dark" = "$dark" ] || e2e_fail "$look: the window's background has luminance $luminance; dark wanted: $dark"

# The check box, clicked on its indicator: its mark, once drawn.
read -r _ _ x y w h < <(grep '^indicator chkDrilled ' "$places")
"${run[@]}" xdotool mousemove $((left + x + w / 2)) $((top + y + h / 2)) click 1
checked=$e2e_work/checked.png
indicator_changed() {
    local differing
    grab "$checked"
    differing=$(compare -metric AE -crop "${w}x$h+$x+$y" "$first" "$checked" null: 2>&1 || true)
    [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -gt 0 ]
}
wait_until 5 indicator_changed || e2e_fail "the check box's indicator did not change within 5 s of the click"
read_shot "$checked" "with the check box checked" chkDrilled Option1_0
